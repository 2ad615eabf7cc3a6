#include "mission/MissionModule.h"

#include <limits>

#include "mission/DialogScript.h"
#include "mission/GameLevels.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "platform/console/Globals.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/KeyShortcuts.h"
#include "state/GameConstants.h"

namespace ct {

namespace {

// Keys press the on-screen buttons bound to these operations: E enters or
// leaves a car, Q and R pick the weapon, G throws a grenade, M fires a homing
// missile, Space attacks,
// F aims or stops aiming (whichever aim button is up),
// Enter confirms a dialogue or objective box (or the tutorial), Esc pauses
// and resumes. On the goat, whose buttons replace the on-foot ones, R runs,
// Q walks again, Space rams and G howls.
void registerKeys() {
    KeyShortcuts::bind("space", {"shoot", "attack", "punch", "attacking"});
    KeyShortcuts::bind("e", {"enterCarCheck", "exitCarCheck"});
    KeyShortcuts::bind("g", {"throwGrenade", "Howl"});
    KeyShortcuts::bind("m", {"launch"});
    KeyShortcuts::bind("f", {"toggleAiming"});
    KeyShortcuts::bind("q", {"prevGun", "idle"});
    KeyShortcuts::bind("r", {"nextGun", "run"});
    KeyShortcuts::bind("return", {"gameControl", "setTutorial"});
    // Esc backs out of whatever is on top: the controls page, the leave
    // question ("No"), the pause panel; else it pauses.
    KeyShortcuts::bind("escape",
                       {"setTutorial", "toggleConfirmPanel 0", "resumeGame", "pauseGame"});
}

}  // namespace

void registerMission() {
    types().add<GamePlayManager>("GamePlayManager");
    types().add<LevelManager>("LevelManager");
    types().add<DialogScript>("DialogScript");
    types().add<Timer>("Timer");
    registerKeys();
    // Exactly the levels the level file defines; unknown (no file to read), any from 1.
    globals().setRange("activeLevel", [] {
        const int n = gameLevels();
        return std::pair<int, int>(1, n > 0 ? n : std::numeric_limits<int>::max());
    });
    // One past the last level: every level completed.
    Prefs::setRange(GameConstants::unlockedLevels, [] {
        const int n = gameLevels();
        return std::pair<int, int>(1, n > 0 ? n + 1 : std::numeric_limits<int>::max());
    });
}

}  // namespace ct
