/*
 * Tests the grenade's fuse, wounds, push and effect, first in a bare scene and then thrown by the
 * hero in the real city. In the bare scene the grenade is held still and its fuse burns from the
 * start, so a test only has to run the clock past 3 s and read what the blast left behind.
 * Officers show the damage and crates show the push, each set at distances on both sides of the
 * blast's reach. The city test goes through the button, so it also covers the throw and its lock
 * against a second press.
 */
#include <gtest/gtest.h>

#include <string>

#include "arsenal/Grenade.h"
#include "arsenal/OfficerJson.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayFixture.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

// A grenade at the origin on a 3 s fuse, officers and loose crates around it
// at chosen distances, and the hub the officers need.
class GrenadeTest : public test::RunStateFixture {
protected:
    // Officers stand along +x and crates along -x. For officers the reach ends somewhere between
    // Edge at 4.7 m and Far at 5.6 m; for crates it ends between 4.0 m and 6.5 m. The Boom effect
    // is a template inside the scene itself, and it carries the explosion sound.
    void SetUp() override {
        RunStateFixture::SetUp();
        loadScene(std::string(R"({"templates": {"Boom": {"name": "Boom", "components": [
              {"type": "AudioSource", "clip": "explosion.wav"}, {"type": "ParticleSystem", "looping": false}]}},
            "objects": [
            )") + test::hubJson(80) +
                  R"(,
            {"name": "Grenade", "position": [0, 1, 0], "components": [
              {"type": "SphereCollider", "radius": 0.12},
              {"type": "Rigidbody", "isKinematic": true},
              {"type": "Grenade", "explosionEffect": "Boom"}]},
            )" + test::officerJson("Near", {1.0f, 0, 0}) +
                  "," + test::officerJson("Edge", {4.7f, 0, 0}) + "," +
                  test::officerJson("Far", {5.6f, 0, 0}) + "," + crate("Crate1", 1.5f) + "," +
                  crate("Crate4", 4.0f) + "," + crate("Crate6", 6.5f) + "]}");
        engine->frame(0.0);
    }
    // Out along -x, clear of the officers; held kinematic until the blast frees it.
    static std::string crate(const std::string& n, float x) {
        // Gravity is off so that the speed read after the blast comes from the push and not from
        // falling.
        return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(-x) +
               R"(, 1, 0], "components": [
              {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
              {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})";
    }
    EnemyAI& cop(const std::string& n) { return *obj("/" + n).getComponent<EnemyAI>(); }
    Rigidbody& body(const std::string& n) { return *obj("/" + n).getComponent<Rigidbody>(); }
    bool grenadeGone() { return engine->find("/Grenade") == nullptr; }
    // The clip belongs to the Boom effect, so one play counted here means one effect spawned.
    int booms() { return AudioSystem::of(*engine).countPlays("explosion.wav"); }
};

TEST_F(GrenadeTest, TheFuseBurnsThreeSecondsThenItGoesOffOnceAndIsGone) {
    engine->runSeconds(2.9);
    EXPECT_FALSE(grenadeGone());
    EXPECT_EQ(booms(), 0);
    EXPECT_EQ(engine->find("/Boom"), nullptr);
    // Brings the clock from 2.9 s to 3.05 s, so the two checks close in on the 3 s fuse from both
    // sides.
    engine->runSeconds(0.15);
    EXPECT_TRUE(grenadeGone());
    EXPECT_EQ(booms(), 1);
    ASSERT_NE(engine->find("/Boom"), nullptr) << "the effect stays behind";
    EXPECT_NEAR(engine->find("/Boom")->transform().position().y, 1.0f, 1e-4f);
    // The effect lives from 3 s to 5 s, and the clock now stands at 5.15 s. The 5 s that follow
    // would show a second blast if the grenade could go off again.
    engine->runSeconds(2.1);
    EXPECT_EQ(engine->find("/Boom"), nullptr) << "the effect goes 2 s later";
    engine->runSeconds(5.0);
    EXPECT_EQ(booms(), 1);
    EXPECT_EQ(cop("Near").currentHealth, 66) << "one blast, one wound";
}

TEST_F(GrenadeTest, OfficersInsideTheBlastTakeThirtyFourAndTurnOnTheHero) {
    engine->runSeconds(3.1);
    // A blast takes 34 from the starting 100, which leaves 66. The officer out of reach keeps his
    // health and does not notice the hero.
    struct Case {
        const char* name;
        int health;
        bool hunting;
    };
    for (const Case& c :
         {Case{"Near", 66, true}, Case{"Edge", 66, true}, Case{"Far", 100, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cop(c.name).currentHealth, c.health);
        EXPECT_EQ(cop(c.name).playerDetected, c.hunting);
        EXPECT_EQ(
            obj(std::string("/") + c.name).getComponent<Animator>()->getBool("playerDetected"),
            c.hunting);
        EXPECT_TRUE(body(c.name).isKinematic()) << "an officer's body is held again after the push";
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(GrenadeTest, ThePushFallsOffWithDistanceAndEndsAtTheBlastRadius) {
    engine->runSeconds(3.1);
    const float near = glm::length(body("Crate1").velocity());
    const float mid = glm::length(body("Crate4").velocity());
    // The far crate must really have moved; otherwise the comparison below would hold against a
    // speed of zero.
    EXPECT_GT(mid, 0.1f);
    EXPECT_GT(near, mid * 2.0f);
    EXPECT_LT(body("Crate1").velocity().x, 0.0f) << "away from the grenade";
    EXPECT_FALSE(body("Crate1").isKinematic());
    EXPECT_TRUE(body("Crate6").isKinematic()) << "out of reach: untouched";
    EXPECT_EQ(glm::length(body("Crate6").velocity()), 0.0f);
}

TEST_F(GrenadeTest, AMissingEffectIsLoggedAndTheBlastStillLands) {
    // The effect is swapped for an unknown name while the fuse is still burning. The failed spawn
    // must not stop the damage or the grenade's own removal.
    obj("/Grenade").getComponent<Grenade>()->explosionEffect = Prefab{"NoSuchEffect"};
    engine->runSeconds(3.1);
    EXPECT_NE(errors().find("NoSuchEffect"), std::string::npos) << errors();
    EXPECT_EQ(cop("Near").currentHealth, 66);
    EXPECT_TRUE(grenadeGone());
}

TEST_F(GrenadeTest, AnEnemyWithoutTheOfficersScriptIsNamedNotFatal) {
    // The tag alone marks the crate as someone to hurt, yet it has no component that takes damage.
    // The error has to name the object, and the officer must still get his wound.
    obj("/Crate1").setTag("Enemy");
    engine->runSeconds(3.1);
    EXPECT_NE(errors().find("Damageable of '/Crate1'"), std::string::npos) << errors();
    EXPECT_EQ(cop("Near").currentHealth, 66);
}

TEST_F(GrenadeTest, TheHubsBlastPushesAroundItselfAndHurtsNobody) {
    engine->frame();
    // This push shares the falloff and reach of the grenade's but differs in two ways: it deals no
    // damage, and it leaves an officer's body free instead of holding it again. Only a few frames
    // have run, so the grenade's fuse is still burning at the end.
    obj("/Hub").getComponent<GamePlayManager>()->forceEffect(nullptr);
    engine->frame();
    EXPECT_GT(glm::length(body("Crate1").velocity()), glm::length(body("Crate4").velocity()));
    EXPECT_GT(glm::length(body("Crate4").velocity()), 0.1f);
    EXPECT_TRUE(body("Crate6").isKinematic());
    EXPECT_FALSE(body("Near").isKinematic()) << "an officer it reaches is left to the push";
    EXPECT_EQ(cop("Near").currentHealth, 100);
    EXPECT_FALSE(grenadeGone());
}

// The hero throws from the real city: the grenade button, the throw, the blast.
class GrenadeThrowTest : public test::GamePlayFixture {};

TEST_F(GrenadeThrowTest, TheGrenadeButtonThrowsOneThatWoundsAnOfficerAhead) {
    start(2);
    press(kObjOk);  // the HUD comes back with the first step
    engine->runSeconds(2.1);
    GameObject& hero = *gpm().player;
    // The throw has to bring the grenade down close enough to wound an officer 11 m ahead, so
    // changing this distance or the strength of the throw can break the health check below.
    const glm::vec3 ahead = hero.transform().position() + hero.transform().forward() * 11.0f;
    GameObject* officer =
        engine->instantiate(Prefab{"Officer"}, ahead, hero.transform().rotation());
    ASSERT_NE(officer, nullptr);
    engine->frame();
    EnemyAI& ai = *officer->getComponent<EnemyAI>();
    // Fixes the starting health, so that 66 at the end means exactly one blast of 34.
    ASSERT_EQ(ai.currentHealth, 100);

    const std::string btn = "/HUD/MainCanvas/PlayerControls/GrenadeBtn";
    press(btn);
    // The grenade does not appear at the press but at some point in the throw, and 0.6 s is enough
    // for it to be released and more than 2 m away.
    engine->runSeconds(0.6);
    GameObject* grenade = engine->find("/Grenade");
    ASSERT_NE(grenade, nullptr) << "released during the throw";
    EXPECT_GT(glm::distance(grenade->transform().position(), hero.transform().position()), 2.0f)
        << "in flight";
    // A second press during the throw throws nothing.
    press(btn);
    // The clock is now 3.8 s past the first press, which covers the release and the whole 3 s
    // fuse. One explosion in the log shows that the second press added nothing.
    engine->runSeconds(3.2);
    EXPECT_EQ(engine->find("/Grenade"), nullptr);
    EXPECT_EQ(AudioSystem::of(*engine).countPlays("explosion.wav"), 1);
    EXPECT_EQ(ai.currentHealth, 66);
    EXPECT_TRUE(ai.playerDetected);
    // The throw has ended: the button throws again.
    EXPECT_FALSE(GameConstants::grenadeCheck);
    press(btn);
    engine->runSeconds(0.6);
    EXPECT_NE(engine->find("/Grenade"), nullptr);
}

}  // namespace
}  // namespace ct
