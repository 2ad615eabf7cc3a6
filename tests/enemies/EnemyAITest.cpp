/*
 * Checks how a pair of officers notices the hero, shoots, takes blows and dies, and what a death
 * does to the rest of the game. Blows come from punch, which goes through the physics step, or
 * from a direct call to Damage. Both lead to the same death, which raises the global counters,
 * plays the hub's sound and can make the hub read its stars again. As the hub runs no frame checks
 * here, a change in the stars or car limits must come from an officer's death.
 */
#include <gtest/gtest.h>

#include <string>

#include "arsenal/MuzzleFire.h"
#include "cameras/MyLookAt.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// Two officers of a pair, the hero, and a hub that holds the hero, the death
// sound, the arrow and the stars (its own frame checks are off).
class EnemyAITest : public test::RunStateFixture {
protected:
    void SetUp() override {
        RunStateFixture::SetUp();
        loadScene(std::string(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "copDeathSound": "/CopCry", "arrow": ["/Arrow"],
              "stars": ["/S1", "/S2", "/S3", "/S4", "/S5"]}]},
            {"name": "CopCry", "components": [{"type": "AudioSource", "clip": "cop_death.wav", "playOnAwake": false}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt"}]},
            {"name": "S1", "active": false}, {"name": "S2", "active": false}, {"name": "S3", "active": false},
            {"name": "S4", "active": false}, {"name": "S5", "active": false},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 20]},
            {"name": "Fist", "position": [0, 50, 0], "children": [{"name": "hitBox", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]},
                {"type": "Rigidbody", "isKinematic": true}]}]},
            )") + officer("A", 0, "/B") +
                  "," + officer("B", 4, "/A") + "]}");
        engine->frame(0.0);
    }
    // Builds the JSON of one officer at (x, 0, 0). The Gun child serves for all the parts that the
    // officer and his MuzzleFire refer to, so one object is enough for the muzzle, camera, laser
    // line, sound and both IK fields. The partner is given as a path such as "/B", and A names B
    // before B is listed.
    static std::string officer(const std::string& n, int x, const std::string& partner) {
        return R"({"name": ")" + n + R"(", "tag": "Enemy", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [
              {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
              {"type": "Animator"}, {"type": "NavMeshAgent"},
              {"type": "EnemyAI", "muzzleFire": "/)" +
               n + R"(/Gun", "stopDistance": 10, "partner": ")" + partner + R"(", "rightIK": "/)" +
               n + R"(/Gun", "leftIK": "/)" + n + R"(/Gun"}],
             "children": [{"name": "Gun", "components": [
               {"type": "MuzzleFire", "gunEnd": "/)" +
               n + R"(/Gun", "fpsCam": "/)" + n + R"(/Gun",
                "laserLine": "/)" +
               n + R"(/Gun", "gunAudio": "/)" + n + R"(/Gun"},
               {"type": "LineRenderer", "enabled": false},
               {"type": "AudioSource", "clip": "pistol_shot.wav", "playOnAwake": false}]}]})";
    }
    EnemyAI& cop(const std::string& n) { return *obj("/" + n).getComponent<EnemyAI>(); }
    GamePlayManager& hub() { return *obj("/Hub").getComponent<GamePlayManager>(); }
    int cries() {
        int n = 0;
        for (auto& e : AudioSystem::of(*engine).events()) n += e.source == "/CopCry";
        return n;
    }
    // Raises the fist 1 m above the officer's root, which is inside his 1.8 m capsule, for one
    // fixed step. The second step, with the fist back at a height of 50, ends the overlap; without
    // it a repeated punch would not be a new entry. The officers stand 4 m apart, so one punch
    // cannot reach both.
    void punch(const std::string& n) {
        GameObject& fist = obj("/Fist/hitBox");
        fist.transform().setPosition(obj("/" + n).transform().position() + glm::vec3(0, 1, 0));
        engine->frame(Engine::kFixedStep);
        fist.transform().setPosition({0, 50, 0});
        engine->frame(Engine::kFixedStep);
    }
};

// Each officer who starts joins those the arrow leads to: the nearest standing.
TEST_F(EnemyAITest, TheArrowLeadsToTheNearestOfficerStillStanding) {
    // From (0, 0, 20) the hero is 20 m from A and about 20.4 m from B. From (4, 0, 3) he is 3 m
    // from B and 5 m from A, so the arrow changes over. It returns to A once B is dead, although B
    // is still the closer body.
    MyLookAt& arrow = *obj("/Arrow").getComponent<MyLookAt>();
    engine->frame();
    EXPECT_EQ(arrow.target.get(), &obj("/A"));
    obj("/Hero").transform().setPosition({4, 0, 3});
    engine->frame();
    EXPECT_EQ(arrow.target.get(), &obj("/B"));
    cop("B").die();
    engine->frame();
    EXPECT_EQ(arrow.target.get(), &obj("/A"));
}

TEST_F(EnemyAITest, APunchHitsOnceAndTheDefaultHealthDiesOfIt) {
    // The default health is 3 and a punch takes 25, so the first one kills.
    punch("A");
    EXPECT_TRUE(cop("A").isDead);
    EXPECT_TRUE(cop("A").playerDetected);
    Animator& anim = *obj("/A").getComponent<Animator>();
    EXPECT_TRUE(anim.getBool("isDead"));
    EXPECT_TRUE(anim.getBool("isImpact"));
    EXPECT_EQ(GC::policeDeadCount, 1);
    EXPECT_EQ(cries(), 1);
    EXPECT_FALSE(obj("/A").getComponent<NavMeshAgent>()->enabled());
    engine->runSeconds(0.6);
    EXPECT_FALSE(anim.getBool("isImpact")) << "the flinch lasts half a second after the last blow";
    EXPECT_EQ(cop("B").currentHealth, 3) << "the fist touched only the one it entered";
}

TEST_F(EnemyAITest, DeathCountsOnceWhateverHitsTheBody) {
    // Health is raised so that the count of punches matters: 100 - 4 * 25 = 0, which shows that
    // reaching exactly zero is death. The calls that follow must leave both the counter and the
    // cry at one.
    cop("A").currentHealth = 100;
    for (int i = 0; i < 4; ++i) punch("A");
    EXPECT_TRUE(cop("A").isDead) << "100 takes four punches of 25";
    cop("A").Damage(34);
    cop("A").Damage(100);
    cop("A").die();
    EXPECT_EQ(GC::policeDeadCount, 1);
    EXPECT_EQ(cries(), 1);
}

// One row of the level table: the level being played and the enemyDeadCount expected after a
// single officer has died there.
struct LevelCount {
    int level;
    int enemyDeaths;
};
class OfficerLevelTest : public EnemyAITest, public ::testing::WithParamInterface<LevelCount> {};

// Levels 5 and 8 are the neighbours on either side of the range that counts. Damage(3) equals the
// default health, so one call is a death, and policeDeadCount rises whatever the level in the
// table.
TEST_P(OfficerLevelTest, OfficersCountForTheMissionOnlyInLevelsSixAndSeven) {
    GC::activeLevel = GetParam().level;
    cop("A").Damage(3);
    EXPECT_EQ(GC::enemyDeadCount, GetParam().enemyDeaths);
    EXPECT_EQ(GC::policeDeadCount, 1);
}
INSTANTIATE_TEST_SUITE_P(Levels, OfficerLevelTest,
                         ::testing::Values(LevelCount{3, 0}, LevelCount{5, 0}, LevelCount{6, 1},
                                           LevelCount{7, 1}, LevelCount{8, 0}));

TEST_F(EnemyAITest, OnlyTheSecondOfThePairReArmsTheStars) {
    // The latch starts closed with eight civilian deaths already counted, so the car limits stay
    // at 0 until something opens it. Because isSet reads true after both deaths, it cannot tell
    // them apart; the limits can, staying 0 after the first and becoming 2 and 1 after the second.
    hub().isSet = true;
    GC::civilianDeadCount = 8;
    cop("A").Damage(3);
    EXPECT_TRUE(hub().isSet);
    EXPECT_EQ(GC::policeCarMax, 0) << "the partner lives: the latch holds";
    cop("B").Damage(3);
    EXPECT_TRUE(hub().isSet) << "re-armed and latched again by the new reading";
    EXPECT_EQ(GC::policeCarMax, 2);
    EXPECT_EQ(GC::swatCarMax, 1);
    EXPECT_TRUE(obj("/S3").activeSelf());
}

TEST_F(EnemyAITest, AnOfficerWithoutAPartnerStillStopsShootingAndSinks) {
    // With no partner to ask about, the death must still run through to the end without logging an
    // error.
    cop("A").partner = nullptr;
    obj("/B").setActive(false);
    cop("A").playerDetected = true;
    obj("/Hero").transform().setPosition({0, 0, 5});
    engine->frame();
    ASSERT_TRUE(obj("/A/Gun").getComponent<MuzzleFire>()->shouldShow);
    cop("A").Damage(3);
    // No frame runs between the blow and this check, so the gun has to be stopped within Damage
    // itself.
    EXPECT_FALSE(obj("/A/Gun").getComponent<MuzzleFire>()->shouldShow)
        << "a dead officer never shoots";
    EXPECT_EQ(errorCount(), 0u) << errors();
    const float y = obj("/A").transform().position().y;
    // At 2.9 s the body has not yet moved. One second later it has been sinking for 0.9 s, which
    // at 2.5 m/s is 2.25 m and clears the 1.5 m asked for.
    engine->runSeconds(2.9);
    EXPECT_FLOAT_EQ(obj("/A").transform().position().y, y);
    engine->runSeconds(1.0);
    EXPECT_LT(obj("/A").transform().position().y, y - 1.5f)
        << "sinks at 2.5 m/s from 3 s after death";
    EXPECT_NE(engine->find("/A"), nullptr) << "an officer's body is never destroyed";
}

TEST_F(EnemyAITest, CloseMeansWithinTheStopDistanceAndOnlyThenFires) {
    cop("A").playerDetected = true;
    MuzzleFire& gun = *obj("/A/Gun").getComponent<MuzzleFire>();
    obj("/Hero").transform().setPosition({0, 0, 10});
    engine->frame();
    EXPECT_TRUE(gun.shouldShow) << "exactly at the stop distance counts as close";
    EXPECT_TRUE(obj("/A").getComponent<Animator>()->getBool("isClose"));
    // The flag is not latched: half a metre past the limit of 10 is enough to end the fire on the
    // next frame.
    obj("/Hero").transform().setPosition({0, 0, 10.5f});
    engine->frame();
    EXPECT_FALSE(gun.shouldShow);
    EXPECT_FALSE(cop("B").muzzleFire->shouldShow)
        << "an officer who has not noticed the hero holds fire";
}

}  // namespace
}  // namespace ct
