#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "platform/core/MeshShape.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/MeleeAttacker.h"
#include "platform/packages/ThirdPersonController.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

// The real scene: people who fight the hero never stand inside him, however
// he walks at them, and the fists still land both ways.
class PersonalSpaceTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    GameObject& hero() { return *hub().player; }
    ThirdPersonController& legs() { return *hero().getComponent<ThirdPersonController>(); }

    static float apart(const GameObject& a, const GameObject& b) {
        const glm::vec3 p = a.transform().position(), q = b.transform().position();
        return glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z));
    }
    // Walks the hero at `foe` for `seconds`; the closest they came.
    float walkInto(GameObject& foe, double seconds) {
        legs().useInput = false;
        float closest = 1e9f;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            glm::vec3 to = foe.transform().position() - hero().transform().position();
            to.y = 0.0f;
            legs().move(glm::length(to) > 1e-3f ? glm::normalize(to) : glm::vec3(0, 0, 1));
            engine->frame();
            closest = std::min(closest, apart(hero(), foe));
        }
        legs().move(glm::vec3(0.0f));
        return closest;
    }
};

TEST_F(PersonalSpaceTest, FightersStayOutsideTheHeroAndTheFallenDoNot) {
    struct Case {
        const char* prefab;
        std::function<void(GameObject&)> wake, kill;
    } cases[] = {
        {"Officer", [](GameObject& o) { o.getComponent<EnemyAI>()->Damage(1); },
         [](GameObject& o) { o.getComponent<EnemyAI>()->Damage(1000); }},
        {"Gangster", [](GameObject& o) { o.getComponent<EnemyAI2>()->Damage(1); },
         [](GameObject& o) { o.getComponent<EnemyAI2>()->Damage(1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        start(2);
        hero().getComponent<HealthController>()->immortal = true;
        const float body = legs().radius;
        const glm::vec3 spot = hero().transform().position() + glm::vec3(0.0f, 0.0f, 3.0f);
        GameObject* foe = engine->instantiate(Prefab{c.prefab}, spot, glm::quat(1, 0, 0, 0));
        ASSERT_NE(foe, nullptr) << errors();
        engine->runFrames(2);
        c.wake(*foe);
        const float closest = walkInto(*foe, 3.0);
        // Arms held out reach about 0.7 m ahead of a man.
        EXPECT_GE(closest, body + 0.7f);
        if (auto* fists = foe->getComponent<MeleeAttacker>()) {
            EXPECT_GE(fists->blowsLanded(), 1) << "still close enough to hit him";
        }
        c.kill(*foe);
        engine->frame();
        EXPECT_LT(walkInto(*foe, 1.5), 0.5f) << "a body on the ground keeps nobody off";
    }
    EXPECT_EQ(errors(), "");
}

// A hero killed in a fight is seen lying behind the fail card, although the
// card stops the game clock.
TEST_F(PersonalSpaceTest, TheHeroKilledInAFightLiesDownBehindTheFailCard) {
    start(2);
    engine->runFrames(3);
    hero().getComponent<HealthController>()->changeHealth(-1000.0f);
    engine->runFrames(2);
    ASSERT_TRUE(hub().levelFailPanel->activeSelf());
    ASSERT_EQ(engine->timeScale(), 0.0f);
    engine->runSeconds(1.5);
    EXPECT_GT(hero().getComponent<MeshShape>()->pose.fall, 0.9f);
}

}  // namespace
}  // namespace ct
