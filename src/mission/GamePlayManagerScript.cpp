// The mission script of the hub: one step of the current level per call.
#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/MissionScript.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Reflection.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

// A mission object by the name of the reference field that holds it, looked
// up in the reflection tables: the level manager's first, then the hub's.
GameObject& objectOf(GamePlayManager& g, const std::string& name) {
    std::string field = name;
    int index = -1;
    if (const size_t open = name.find('['); open != std::string::npos) {
        field = name.substr(0, open);
        index = std::stoi(name.substr(open + 1));
    }
    Component* owners[] = {&*g.lm, &g};
    for (Component* owner : owners) {
        const TypeInfo* info = types().find(typeid(*owner));
        const FieldInfo* f = info ? info->field(field) : nullptr;
        if (!f || !f->deref) continue;
        Target t;
        if (f->deref(*owner, index, t) && t.object) return *t.object;
        throw MissingReference(info->name, name);
    }
    throw std::logic_error("no mission object " + name + " in LevelManager or GamePlayManager");
}

// Runs one step; true when it completed the level.
bool perform(GamePlayManager& g, const MissionStep& step) {
    using K = MissionAction::Kind;
    Prefs& prefs = engine().prefs();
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
                objectOf(g, a.object).setActive(true);
                break;
            case K::Off:
                objectOf(g, a.object).setActive(false);
                break;
            case K::AddCash:
                prefs.setInt(GC::currency,
                             math::saturatingAdd(prefs.getInt(GC::currency, 0), a.amount));
                break;
            case K::UnlockHero:
                prefs.setInt(GC::car1, 1);
                break;
            case K::QuestionPanel:
                g.toggleQuestionPanel(true);
                break;
            case K::Save:
                prefs.save();
                break;
            case K::Complete:
                g.LevelComplete();
                g.objectiveCount = 1;
                return true;
            case K::Fade:
                g.fadeIn(a.seconds);
                break;
            case K::Delay:
                g.invoke(a.text, a.seconds);
                break;
        }
    }
    return false;
}

}  // namespace

void GamePlayManager::reflectScript(TypeBuilder<GamePlayManager>& t) {
    t.method("gameControl", &GamePlayManager::gameControl)
        .method("loadLevel1", &GamePlayManager::loadLevel1);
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
