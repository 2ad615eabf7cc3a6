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

}  // namespace

void GamePlayManager::gameControl() {
    const std::vector<MissionStep>* steps = MissionScript::steps(GC::activeLevel);
    if (!steps) return;
    while (objectiveCount >= 1 && static_cast<size_t>(objectiveCount) <= steps->size()) {
        const MissionStep& step = (*steps)[static_cast<size_t>(objectiveCount - 1)];
        if (perform(step)) return;
        objectiveCount += 1;
        if (!step.runsOn) return;
    }
}

bool GamePlayManager::perform(const MissionStep& step) {
    using K = MissionAction::Kind;
    Prefs& prefs = engine().prefs();
    for (const MissionAction& a : step.actions) {
        switch (a.kind) {
            case K::Line: dialogScript->showDialogBox(a.text); break;
            case K::Objective: dialogScript->showObjectiveBox(a.text); break;
            case K::HideDialogue: dialogScript->hideDialogBox(); break;
            case K::HideObjective: dialogScript->hideObjBox(); break;
            case K::On: objectOf(*this, a.object).setActive(true); break;
            case K::Off: objectOf(*this, a.object).setActive(false); break;
            case K::AddCash: prefs.setInt(GC::currency, prefs.getInt(GC::currency, 0) + a.amount); break;
            case K::UnlockHero: prefs.setInt(GC::car1, 1); break;
            case K::QuestionPanel: toggleQuestionPanel(true); break;
            case K::Save: prefs.save(); break;
            case K::Complete:
                LevelComplete();
                objectiveCount = 1;
                return true;
            case K::Fade: fadeIn(a.seconds); break;
            case K::Delay: invoke(a.text, a.seconds); break;
        }
    }
    return false;
}

void GamePlayManager::loadLevel1() {
    lm->level1CutScene->setActive(false);
    lm->placePlayer(0);
    gameControl();
}

}  // namespace ct
