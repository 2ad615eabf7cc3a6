/*
 * Picks the bot's next destination from the HUD: the first direction arrow's target when driving,
 * otherwise the first non-player minimap marker labelled "T".
 */
#include "app/autoplay/TruckJob.h"

#include "cameras/MyLookAt.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"

namespace ct {

namespace {
constexpr const char* kTruckLabel = "T";
}  // namespace

GameObject* truckJobGoal(const GamePlayManager& gpm, bool driving) {
    if (driving) {
        if (gpm.arrow.empty() || !gpm.arrow[0]) return nullptr;
        const auto* look = gpm.arrow[0]->getComponent<MyLookAt>();
        GameObject* stop = look ? look->target.get() : nullptr;
        // A target that is switched off counts as none, so the bot is not sent to an inactive
        // stop.
        return stop && stop->activeInHierarchy() ? stop : nullptr;
    }
    // Without a minimap or a matching marker the search falls through to null.
    if (auto* map = engine().findObjectOfType<Minimap>())
        for (const MinimapEntry& e : map->markers())
            if (!e.isPlayer && e.label == kTruckLabel && e.marker) {
                GameObject& truck = e.marker->gameObject();
                // Still at its wheel while a stop's errand holds the controls: wait.
                return truck.compareTag("Player") ? nullptr : &truck;
            }
    return nullptr;
}

}  // namespace ct
