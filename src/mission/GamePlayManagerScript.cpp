// The mission script of the hub: one step of the current level per call.
#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Levels.h"
#include "mission/MissionObjects.h"
#include "mission/MissionScript.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

// Runs one step; true when it completed the level.
bool perform(GamePlayManager& g, const MissionStep& step) {
    using K = MissionAction::Kind;
    Prefs& prefs = engine().prefs();
    // Actions run in the order the step lists them. Complete returns at once, so actions listed
    // after it in the same step do not run.
    for (const MissionAction& a : step.actions) {
        switch (a.kind) {
            case K::Line:
                g.dialogScript->showDialogBox(a.text);
                break;
            case K::Objective:
                g.dialogScript->showObjectiveBox(a.text);
                break;
            case K::HideDialogue:
                g.dialogScript->hideDialogBox();
                break;
            case K::HideObjective:
                g.dialogScript->hideObjBox();
                break;
            case K::On:
                missionObject(g, a.object).setActive(true);
                break;
            case K::Off:
                missionObject(g, a.object).setActive(false);
                break;
            case K::AddCash:
                // This sets the new total without saving it; saving is an action of its own.
                prefs.setInt(GC::currency,
                             math::saturatingAdd(prefs.getInt(GC::currency, 0), a.amount));
                break;
            case K::UnlockHero:
                prefs.setInt(GC::car1, 1);
                break;
            case K::QuestionPanel:
                g.shop().toggleQuestionPanel(true);
                break;
            case K::Save:
                prefs.save();
                break;
            case K::Complete:
                g.LevelComplete();
                // Back to the first step. gameControl returns on true before its own increment, so
                // the count stays at 1.
                g.objectiveCount = 1;
                return true;
            case K::Fade:
                g.fadeIn(a.seconds);
                break;
            case K::Delay:
                // A delayed script step goes through scheduleStep, which drops it if a press got
                // there first; other names are invoked as they stand.
                if (a.text == "gameControl")
                    g.scheduleStep(a.seconds);
                else
                    g.invoke(a.text, a.seconds);
                break;
        }
    }
    return false;
}

}  // namespace

void GamePlayManager::reflectScript(TypeBuilder<GamePlayManager>& t) {
    t.method("gameControl", &GamePlayManager::gameControl)
        .method("loadLevel1", &GamePlayManager::loadLevel1)
        .method("timedGameControl", &GamePlayManager::timedGameControl);
}

void GamePlayManager::gameControl() {
    const std::vector<MissionStep>& steps = currentLevel().steps;
    // The count starts at 1, so step 1 is steps[0]. With 4 steps, a count of 5 ends the loop and
    // the call does nothing.
    while (objectiveCount >= 1 && static_cast<size_t>(objectiveCount) <= steps.size()) {
        const MissionStep& step = steps[static_cast<size_t>(objectiveCount - 1)];
        if (perform(*this, step)) return;
        // Raised before the runsOn test, so the next call starts at the following step. If step 2
        // runs on and step 3 does not, one call performs both and leaves the count at 4.
        objectiveCount += 1;
        if (!step.runsOn) return;
    }
}

// A timed step may also be reached by a press (the potion shot takes Enter
// or a click); the delay then finds the story moved on and leaves it be.
void GamePlayManager::scheduleStep(float seconds) {
    // This runs inside a step, before gameControl raises the count, hence the + 1. Scheduled in
    // step 3, it waits for step 4; if a press has run that one meanwhile, the count is 5 and the
    // timed call returns.
    timedStep_ = objectiveCount + 1;
    invoke("timedGameControl", seconds);
}

void GamePlayManager::timedGameControl() {
    if (objectiveCount != timedStep_) return;
    // Cleared before the step runs, because that step may schedule another; clearing it afterwards
    // would wipe the new number.
    timedStep_ = 0;
    gameControl();
}

void GamePlayManager::loadLevel1() {
    // playerHasControl stays false while the cutscene is active, so it goes down before play
    // begins.
    lm->level1CutScene->setActive(false);
    lm->placePlayer(0);
    gameControl();
}

}  // namespace ct
