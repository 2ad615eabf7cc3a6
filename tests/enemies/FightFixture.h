#pragma once
#include <functional>
#include <vector>

#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/KeyShortcuts.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {

// The real scene at a fighting level: the story pressed on to the job, and
// the people of a level walked through by kind.
class FightFixture : public GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    // Presses on through the story until the level's people are out.
    void reachTheJob(GameObject& job) {
        for (int i = 0; i < 40 && !job.activeInHierarchy(); ++i) {
            hub().gameControl();
            engine->frame();
        }
        ASSERT_TRUE(job.activeInHierarchy());
        engine->runFrames(3);
    }
    // Reads and closes the boxes still up, as a player does, till the HUD is back.
    void closeBoxesTillPlay() {
        GameObject& controls = obj("/HUD/MainCanvas/PlayerControls");
        for (int i = 0; i < 600 && !controls.activeInHierarchy(); ++i) {
            KeyShortcuts::press("return");
            engine->frame();
        }
        ASSERT_TRUE(controls.activeInHierarchy());
    }
    template <class T>
    static void each(GameObject& root, const std::function<void(T&)>& fn) {
        if (auto* c = root.getComponent<T>()) fn(*c);
        std::vector<GameObject*> kids;
        for (const auto& k : root.children()) kids.push_back(k.get());
        for (GameObject* k : kids) each<T>(*k, fn);
    }
    int killAll(GameObject& root) {
        int n = 0;
        each<EnemyAI>(root, [&](EnemyAI& e) { e.Damage(1000), ++n; });
        each<EnemyAI2>(root, [&](EnemyAI2& e) { e.Damage(1000), ++n; });
        each<DestroyGameObject>(root, [&](DestroyGameObject& e) { e.Damage(1000), ++n; });
        return n;
    }
    int currency() { return engine->prefs().getInt("currency", 0); }
};

}  // namespace ct::test
