// The mission script of the hub: one step of the current level per call.
#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/MissionScript.h"
#include "mission/RefList.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

GameObject& objectOf(GamePlayManager& g, MissionObject o) {
    LevelManager& lm = *g.lm;
    switch (o) {
        case MissionObject::mainCam: return *g.mainCam;
        case MissionObject::mainCanvas: return *g.mainCanvas;
        case MissionObject::arrow0: return refAt(g.arrow, 0, "GamePlayManager", "arrow");
        case MissionObject::vinniePoint: return *lm.vinniePoint;
        case MissionObject::donaldPoint: return *lm.donaldPoint;
        case MissionObject::alphonsePoint: return *lm.alphonsePoint;
        case MissionObject::vinnieGarage: return *lm.vinnieGarage;
        case MissionObject::level1Phone: return *lm.level1Phone;
        case MissionObject::level1Car: return *lm.level1Car;
        case MissionObject::level1CSCam: return *lm.level1CSCam;
        case MissionObject::level1FrogCSCam: return *lm.level1FrogCSCam;
        case MissionObject::level1CSHero: return *lm.level1CSHero;
        case MissionObject::level1CSFrog: return *lm.level1CSFrog;
        case MissionObject::level2SUV: return *lm.level2SUV;
        case MissionObject::level3Car: return *lm.level3Car;
        case MissionObject::level4Obj: return *lm.level4Obj;
        case MissionObject::level5Obj: return *lm.level5Obj;
        case MissionObject::level6Obj: return *lm.level6Obj;
        case MissionObject::level7Obj: return *lm.level7Obj;
        case MissionObject::level8Obj: return *lm.level8Obj;
        case MissionObject::level9Obj: return *lm.level9Obj;
    }
    throw std::logic_error("unknown mission object");
}

// Runs one step; true when it completed the level.
bool perform(GamePlayManager& g, const MissionStep& step) {
    using K = MissionAction::Kind;
    Prefs& prefs = engine().prefs();
    for (const MissionAction& a : step.actions) {
        switch (a.kind) {
            case K::Line: g.dialogScript->showDialogBox(a.text); break;
            case K::Objective: g.dialogScript->showObjectiveBox(a.text); break;
            case K::HideDialogue: g.dialogScript->hideDialogBox(); break;
            case K::HideObjective: g.dialogScript->hideObjBox(); break;
            case K::On: objectOf(g, a.object).setActive(true); break;
            case K::Off: objectOf(g, a.object).setActive(false); break;
            case K::AddCash: prefs.setInt(GC::currency, prefs.getInt(GC::currency, 0) + a.amount); break;
            case K::UnlockHero: prefs.setInt(GC::car1, 1); break;
            case K::QuestionPanel: g.toggleQuestionPanel(true); break;
            case K::Save: prefs.save(); break;
            case K::Complete:
                g.LevelComplete();
                g.objectiveCount = 1;
                return true;
            case K::Fade: g.fadeIn(a.seconds); break;
            case K::Delay: g.invoke(a.text, a.seconds); break;
        }
    }
    return false;
}

}  // namespace

void GamePlayManager::reflectScript(TypeBuilder<GamePlayManager>& t) {
    t.method("gameControl", &GamePlayManager::gameControl).method("loadLevel1", &GamePlayManager::loadLevel1);
}

void GamePlayManager::gameControl() {
    const std::vector<MissionStep>* steps = MissionScript::steps(GC::activeLevel);
    if (!steps) return;
    while (objectiveCount >= 1 && static_cast<size_t>(objectiveCount) <= steps->size()) {
        const MissionStep& step = (*steps)[static_cast<size_t>(objectiveCount - 1)];
        if (perform(*this, step)) return;
        objectiveCount += 1;
        if (!step.runsOn) return;
    }
}

void GamePlayManager::loadLevel1() {
    lm->level1CutScene->setActive(false);
    lm->placePlayer(0);
    gameControl();
}

}  // namespace ct
