#include "mission/MissionModule.h"

#include <limits>
#include <string>
#include <vector>

#include "mission/DialogScript.h"
#include "mission/GameLevels.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "platform/console/Globals.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/KeyShortcuts.h"
#include "state/GameConstants.h"

namespace ct {

namespace {

// Keys press the on-screen buttons bound to these operations: E enters or
// leaves a car, Q and R pick the weapon, G throws a grenade, M fires a homing
// missile, Space attacks, F aims or stops aiming (whichever aim button is up),
// Enter confirms a dialogue or objective box (or the tutorial), Esc pauses
// and resumes. On the goat, whose buttons replace the on-foot ones, the same
// keys run (R), walk again (Q), ram (Space) and howl (G): the two sets never
// show at once, so each pair is one action the player moves together.
// The player may move any of them on the settings page (KeyBindings).
void registerKeys() {
    struct Row {
        const char* id;
        const char* label;
        const char* key;
        std::vector<std::string> operations;
    };
    const Row rows[] = {
        {"attack", "Attack (goat: ram)", "space", {"shoot", "attack", "punch", "attacking"}},
        {"car", "Get in or out of a car", "e", {"enterCarCheck", "exitCarCheck"}},
        {"aim", "Aim, stop aiming", "f", {"toggleAiming"}},
        {"grenade", "Grenade (goat: howl)", "g", {"throwGrenade", "Howl"}},
        {"missile", "Homing missile", "m", {"launch"}},
        {"prevGun", "Previous gun (goat: walk)", "q", {"prevGun", "idle"}},
        {"nextGun", "Next gun (goat: run)", "r", {"nextGun", "run"}},
        {"ok", "OK, next line", "return", {"gameControl", "setTutorial"}},
        // Backs out of whatever is on top: the controls page, the leave
        // question ("No"), the pause panel; else it pauses. The settings page
        // takes its own back key, as it may be waiting for a new key.
        {"pause",
         "Pause, back",
         "escape",
         {"setTutorial", "toggleConfirmPanel 0", "resumeGame", "pauseGame"}},
    };
    for (const Row& r : rows) {
        KeyBindings::define(r.id, r.label, r.key);
        KeyShortcuts::bindAction(r.id, r.operations);
    }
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
