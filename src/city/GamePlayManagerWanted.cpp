// The hub's wanted level: the stars lit by the kill counters, the police car
// caps they allow, and the cool-down that clears both.
#include <vector>

#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

struct WantedRow {
    int civilians;  // this many civilian kills, or
    int police;     // this many police kills, reach the row
    int policeCars;
    int swatCars;
    const char* logLine;  // nullptr: nothing logged
};

// First row that holds wins; the stars lit are the two caps added up.
constexpr WantedRow kWantedRows[] = {
    {20, 15, 3, 2, nullptr}, {15, 10, 3, 1, nullptr}, {8, 5, 2, 1, nullptr},
    {5, 3, 2, 0, "1"},       {2, 1, 1, 0, "2"},
};

constexpr int kStars = 5;

}  // namespace

void GamePlayManager::reflectWanted(TypeBuilder<GamePlayManager>& t) {
    t.method("handleStars", &GamePlayManager::handleStars)
        .method("coolDown", &GamePlayManager::coolDown);
}

void GamePlayManager::handleStars() {
    if (isSet) return;
    for (const WantedRow& row : kWantedRows) {
        if (GC::civilianDeadCount < row.civilians && GC::policeDeadCount < row.police) continue;
        if (row.logLine) logDebug(row.logLine);
        GC::policeCarMax = row.policeCars;
        GC::swatCarMax = row.swatCars;
        const int lit = row.policeCars + row.swatCars;
        for (int i = 0; i < kStars; ++i)
            refAt(stars, i, "GamePlayManager", "stars").setActive(i < lit);
        isSet = true;
        return;
    }
}

void GamePlayManager::coolDown() {
    GC::policeCarMax = 0;
    GC::swatCarMax = 0;
    // Copy first: destroying may change the child list.
    std::vector<GameObject*> police;
    for (const auto& child : policeParentObj->children()) police.push_back(child.get());
    for (GameObject* child : police) engine().destroy(child);
    for (int i = kStars - 1; i >= 0; --i)
        refAt(stars, i, "GamePlayManager", "stars").setActive(false);
}

}  // namespace ct
