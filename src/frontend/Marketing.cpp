/*
 * Puts the configured icons on the buttons at start and opens a store page by button number,
 * joining the shared store address to that entry's identifier.
 */
#include "frontend/Marketing.h"

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "state/GameConstants.h"

namespace ct {

void Marketing::reflect(TypeBuilder<Marketing>& t) {
    t.field("buttons", &Marketing::buttons)
        .field("icons", &Marketing::icons)
        .field("links", &Marketing::links)
        .method("marketingLink", &Marketing::marketingLink);
}

void Marketing::start() {
    // Runs over the icons, so each icon needs a button, while surplus buttons keep their own
    // sprite.
    for (size_t k = 0; k < icons.size(); ++k)
        refAt(buttons, static_cast<int>(k), "Marketing", "buttons").sprite = icons[k];
}

// Numbers count from 1, so 2 opens links[1]; anything outside 1 to 3 is only logged.
void Marketing::marketingLink(int val) {
    if (val < 1 || val > 3) {
        logDebug("MarketingLink Default");
        return;
    }
    if (static_cast<size_t>(val) > links.size())
        throw MissingReference("Marketing", "links[" + std::to_string(val - 1) + "]");
    engine().app().openURL(GameConstants::storeDetailsAddress +
                           links[static_cast<size_t>(val - 1)]);
}

}  // namespace ct
