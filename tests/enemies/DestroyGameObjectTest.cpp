/*
 * Checks a civilian's life under DestroyGameObject: taking blows, turning to fight, dying and
 * being removed. The fixture loads a scene with one civilian, the hero and a loose fist, and the
 * tests either sweep the fist through him or call Damage directly. Time is stepped on purpose,
 * with fixed steps for contacts, frames of zero length for updates alone and longer runs for
 * timers. The static count of active civilians is reset with each scene, so a test can tell
 * whether his place was given back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// A civilian with his hidden cash, and the hero; the hub is only a holder of
// the hero and the death sound here (its own checks are off).
class DestroyGameObjectTest : public test::RunStateFixture {
protected:
    // The base set-up has to come first. The scene has its own method because the removal table
    // loads it afresh for every case.
    void SetUp() override {
        RunStateFixture::SetUp();
        build();
    }
    void build() {
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
                                            "civilianDeathSound": "/DeathSound"}]},
            {"name": "DeathSound", "components": [{"type": "AudioSource", "clip": "scream", "playOnAwake": false}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 10]},
            {"name": "Fist", "position": [0, 50, 0], "children": [{"name": "hitBox", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]},
                {"type": "Rigidbody", "isKinematic": true}]}]},
            {"name": "Crowd", "children": [{"name": "Civilian", "tag": "Human", "components": [
                {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                {"type": "Animator"}, {"type": "NavMeshAgent", "speed": 1.2},
                {"type": "ThirdPersonController", "useInput": false}, {"type": "AIWalker"},
                {"type": "DestroyGameObject", "cash": "/Crowd/Civilian/Cash", "myRoot": "/Crowd", "stopDistance": 2}],
               "children": [{"name": "Cash", "tag": "cash", "active": false}]}]}
        ]})");
        // A frame of zero length lets the scene update without moving any timer on. The count is
        // set after it, so the tests start from 5 whatever that frame did.
        engine->frame(0.0);
        fist_ = &obj("/Fist/hitBox");
        GC::activeCivilians = 5;
    }
    // Kept as a pointer because one test renames the object, after which its old path would no
    // longer find it. Each build refreshes it, since the old scene's object is gone.
    GameObject* fist_ = nullptr;
    // Looked up on each call, so it follows a rebuilt scene. It must not be called once the person
    // has been removed.
    DestroyGameObject& person() {
        return *obj("/Crowd/Civilian").getComponent<DestroyGameObject>();
    }
    Animator& anim() { return *obj("/Crowd/Civilian").getComponent<Animator>(); }
    // The fist passes through the civilian and out again.
    void punch() {
        GameObject& fist = *fist_;
        fist.transform().setPosition({0, 1, 0});
        // One physics step registers the touch and the next, with the fist 50 m up, ends it.
        // Without the second step the following punch would be no new contact.
        engine->frame(Engine::kFixedStep);
        fist.transform().setPosition({0, 50, 0});
        engine->frame(Engine::kFixedStep);
    }
    int deathSounds() {
        int n = 0;
        for (auto& e : AudioSystem::of(*engine).events()) n += e.source == "/DeathSound";
        return n;
    }
};

TEST_F(DestroyGameObjectTest, ThreeBlowsLeaveOneHealthTheFourthKillsAndDropsTheCash) {
    // Each blow takes 33, so three leave 100 - 99 = 1 and the fourth ends at -32: health is not
    // clamped at zero.
    for (int i = 0; i < 3; ++i) punch();
    EXPECT_EQ(person().currentHealth, 1);
    EXPECT_FALSE(person().isDead);
    EXPECT_TRUE(person().playerDetected);
    EXPECT_TRUE(anim().getBool("playerDetected"));
    EXPECT_FALSE(obj("/Crowd/Civilian").getComponent<ThirdPersonController>()->enabled())
        << "the game's chase took over from the walking AI";
    EXPECT_FALSE(obj("/Crowd/Civilian").findComponent("AIWalker")->enabled());
    auto& nav = *obj("/Crowd/Civilian").getComponent<NavMeshAgent>();
    // Fighting replaces the walking speed of 1.2 set in the scene. The agent's stoppingDistance of
    // 1 is separate from the component's stopDistance of 2, which decides isClose.
    EXPECT_FLOAT_EQ(nav.speed, 3.0f);
    EXPECT_FLOAT_EQ(nav.stoppingDistance, 1.0f);
    EXPECT_EQ(GC::civilianDeadCount, 0);

    punch();
    EXPECT_TRUE(person().isDead);
    EXPECT_EQ(person().currentHealth, -32);
    EXPECT_EQ(GC::civilianDeadCount, 1);
    EXPECT_EQ(deathSounds(), 1);
    EXPECT_TRUE(anim().getBool("isDead"));
    EXPECT_TRUE(nav.isStopped);
    // Found at the top of the scene, no longer under the civilian, which is why it can outlive his
    // removal.
    GameObject& cash = obj("/Cash");
    EXPECT_TRUE(cash.activeSelf()) << "the pickup is released into the scene";

    // More blows on the body count nothing.
    punch();
    EXPECT_EQ(GC::civilianDeadCount, 1);
    EXPECT_EQ(deathSounds(), 1);

    // Removed 6 s after the death: 3 s to the call, 3 s to the removal.
    engine->runSeconds(5.8);
    EXPECT_NE(engine->find("/Crowd/Civilian"), nullptr);
    engine->runSeconds(0.3);
    EXPECT_EQ(engine->find("/Crowd/Civilian"), nullptr);
    EXPECT_NE(engine->find("/Cash"), nullptr) << "the cash stays to be picked up";
    EXPECT_EQ(GC::activeCivilians, 5) << "a dead person's place is not given back";
}

TEST_F(DestroyGameObjectTest, ImpactLastsHalfASecond) {
    person().Damage(10);
    EXPECT_TRUE(anim().getBool("isImpact"));
    // The two runs stop at 0.45 s and 0.55 s, on either side of the half second.
    engine->runSeconds(0.45);
    EXPECT_TRUE(anim().getBool("isImpact"));
    engine->runSeconds(0.1);
    EXPECT_FALSE(anim().getBool("isImpact"));
}

// The fist keeps its collider and its path through the body; only the name differs, so the name
// alone decides.
TEST_F(DestroyGameObjectTest, OnlyTheHitBoxCountsAsABlow) {
    obj("/Fist/hitBox").setName("elbow");
    punch();
    EXPECT_EQ(person().currentHealth, 100);
    EXPECT_FALSE(person().playerDetected);
}

TEST_F(DestroyGameObjectTest, AFightingPersonFacesAndChasesTheHero) {
    // One blow makes him fight, as he does not chase before that. The frames below have no length,
    // so he cannot walk and the distances stay exact.
    person().Damage(33);
    GameObject& hero = obj("/Hero");
    hero.transform().setPosition({3, 0, 0});
    engine->frame(0.0);
    EXPECT_FLOAT_EQ(person().distance, 3.0f);
    EXPECT_FALSE(anim().getBool("isClose"));
    glm::vec3 f = obj("/Crowd/Civilian").transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4);
    hero.transform().setPosition({0, 0, 2});
    engine->frame(0.0);
    // A distance of exactly 2 already counts as close, so the limit is inclusive.
    EXPECT_TRUE(anim().getBool("isClose")) << "within stopDistance";
}

struct RemovalCase {
    float heroAt;
    bool fighting;
    bool dead;
    bool removed;
};

TEST_F(DestroyGameObjectTest, RemovalForDistanceTable) {
    // The scene sets no clearDistance, so the default of 150 applies: exactly 150 keeps him and
    // 150.1 removes him. Far beyond it, at 400, being in a fight or being dead each keeps him.
    const std::vector<RemovalCase> cases = {
        {150.0f, false, false, false},
        {150.1f, false, false, true},
        {400.0f, true, false, false},
        {400.0f, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heroAt) + (c.fighting ? " fighting" : "") +
                     (c.dead ? " dead" : ""));
        build();
        // The fields are set directly, so each case tests one state without the other effects of a
        // blow or a death.
        if (c.fighting) person().playerDetected = true;
        if (c.dead) person().isDead = true;
        obj("/Hero").transform().setPosition({c.heroAt, 0, 0});
        engine->frame(0.0);
        engine->frame(0.0);
        // The whole myRoot object goes, not just the civilian under it. It happens within two
        // frames of no length, unlike the timed removal after a death, and it gives his place
        // back, 5 to 4.
        EXPECT_EQ(engine->find("/Crowd") == nullptr, c.removed);
        EXPECT_EQ(GC::activeCivilians, c.removed ? 4 : 5);
    }
}

}  // namespace
}  // namespace ct
