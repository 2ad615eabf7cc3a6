#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

// A walker, an officer and a gangster killed in the real city: the body lies
// where it fell until it is removed, and from the moment of death neither the
// hero nor a car runs into it.
class DeadBodyTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }

    // The hero put where the body stands, as if he walked into it; how far
    // the world pushes him out after a few frames.
    float shoveOfHeroOnto(const GameObject& body) {
        GameObject& hero = *hub().player;
        const glm::vec3 at = body.transform().position() + glm::vec3(0.3f, 0.0f, 0.0f);
        hero.transform().setPosition(at);
        engine->runFrames(5);
        const glm::vec3 now = hero.transform().position();
        return glm::distance(glm::vec2(now.x, now.z), glm::vec2(at.x, at.z));
    }

    // A car's bumper height, across the body: what a driven car would strike.
    static bool carWouldStrike(const GameObject& body) {
        const glm::vec3 from = body.transform().position() + glm::vec3(-3.0f, 0.6f, 0.0f);
        RaycastHit hit;
        if (!Physics::raycast(from, {1, 0, 0}, hit, 6.0f, Physics::kAllLayers,
                              QueryTriggers::Ignore))
            return false;
        for (const GameObject* o = hit.gameObject; o; o = o->parent())
            if (o == &body) return true;
        return false;
    }
};

TEST_F(DeadBodyTest, ABodyStopsBlockingAtDeathAndStillLiesThereUntilRemoved) {
    struct Case {
        const char* prefab;
        std::function<void(GameObject&)> kill;
        bool removed;    // the object goes; an officer only sinks away
        bool hitVolume;  // has a trigger volume of its own for blows
    } cases[] = {
        {"Civilian1", [](GameObject& o) { o.getComponent<DestroyGameObject>()->Damage(1000); },
         true, false},
        {"Officer", [](GameObject& o) { o.getComponent<EnemyAI>()->Damage(1000); }, false, true},
        {"Gangster", [](GameObject& o) { o.getComponent<EnemyAI2>()->Damage(1000); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        start(2);
        const glm::vec3 spot = hub().player->transform().position() + glm::vec3(0.0f, 0.0f, 4.0f);
        GameObject* body = engine->instantiate(Prefab{c.prefab}, spot, glm::quat(1, 0, 0, 0));
        ASSERT_NE(body, nullptr) << errors();
        Ref<GameObject> alive = body;
        engine->runFrames(3);
        // Alive, the person is solid.
        EXPECT_GT(shoveOfHeroOnto(*body), 0.2f);
        EXPECT_TRUE(carWouldStrike(*body));

        hub().player->transform().setPosition(spot + glm::vec3(10.0f, 0.0f, 0.0f));
        engine->runFrames(2);
        c.kill(*body);
        const glm::vec3 fell = body->transform().position();
        EXPECT_LT(shoveOfHeroOnto(*body), 0.01f);
        EXPECT_FALSE(carWouldStrike(*body));
        // Blows and blasts still find the body by its trigger volume.
        bool triggerOn = false;
        for (Collider* col : body->getComponentsInChildren<Collider>(true))
            if (col->isTrigger() && col->enabled()) triggerOn = true;
        EXPECT_EQ(triggerOn, c.hitVolume);

        engine->runSeconds(2.5);
        ASSERT_TRUE(alive.get());
        EXPECT_LT(glm::distance(body->transform().position(), fell), 0.05f) << "lies where it fell";
        engine->runSeconds(4.0);
        EXPECT_EQ(alive.get() == nullptr, c.removed);
        EXPECT_EQ(errors(), "");
        engine->log().clear();
    }
}

}  // namespace
}  // namespace ct
