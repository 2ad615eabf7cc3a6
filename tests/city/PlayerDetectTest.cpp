/*
 * Checks how a sensor under an officer finds the hero, and what it does under an enemy of the
 * other kind. SetUp builds one scene for all the tests; each test then moves the hero, lets the
 * engine run so that the sensor can sweep, and reads the result from the enemy's flag, its
 * animator or the error log. The hero starts in front of the officer, so a test that wants him
 * unseen must move him before time passes.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "platform/anim/Animator.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

// An officer facing +z with his sensor, the hero ahead; a gang enemy beside
// him carrying a sensor by a scene fault (gang enemies have none).
class PlayerDetectTest : public test::RunStateFixture {
protected:
    void SetUp() override {
        RunStateFixture::SetUp();
        // Both sensors sit at height 1.4, within the hero's capsule, which reaches from 0 to 1.8.
        // The second sensor gets a Range of 12, so the hero's starting place 30 m off is beyond
        // it.
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "arrow": ["/Arrow"]}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt", "target": "/Hero"}]},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 30], "components": [
              {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]},
            {"name": "Wall", "position": [0, 1, 200], "components": [{"type": "BoxCollider", "size": [50, 4, 1]}]},
            {"name": "Cop", "components": [
              {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
              {"type": "Animator"}, {"type": "NavMeshAgent"},
              {"type": "EnemyAI", "muzzleFire": "/Cop/Gun", "rightIK": "/Cop", "leftIK": "/Cop"}],
             "children": [
               {"name": "Sensor", "position": [0, 1.4, 0], "components": [{"type": "PlayerDetect"}]},
               {"name": "Gun", "components": [{"type": "MuzzleFire"}]}]},
            {"name": "Thug", "position": [3, 0, 0], "components": [
              {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.45, "height": 1.9, "center": [0, 0.95, 0]},
              {"type": "Animator"}, {"type": "NavMeshAgent"}, {"type": "EnemyAI2", "gpm": "/Hub"}],
             "children": [{"name": "Sensor", "position": [0, 1.4, 0], "components": [
               {"type": "PlayerDetect", "Range": 12}]}]}]})");
        engine->frame();
    }
    EnemyAI& cop() { return *obj("/Cop").getComponent<EnemyAI>(); }
    EnemyAI2& thug() { return *obj("/Thug").getComponent<EnemyAI2>(); }
};

TEST_F(PlayerDetectTest, TheSweepFindsTheHeroAheadAndMissesHimBehind) {
    obj("/Hero").transform().setPosition({0, 0, -30});
    engine->runSeconds(3.0);
    EXPECT_FALSE(cop().playerDetected) << "the sweep covers 70 degrees either side, not behind";
    // The same hero at the same distance, now in front, shows that direction alone kept him unseen
    // before.
    obj("/Hero").transform().setPosition({0, 0, 30});
    engine->runSeconds(1.0);
    EXPECT_TRUE(cop().playerDetected);
    EXPECT_TRUE(obj("/Cop").getComponent<Animator>()->getBool("playerDetected"));
    EXPECT_FALSE(thug().playerDetected);
}

TEST_F(PlayerDetectTest, TheSweepSwingsSeventyDegreesEitherWay) {
    obj("/Hero").transform().setPosition({0, 0, -30});  // out of its sight
    float least = 1e9f, most = -1e9f;
    for (int i = 0; i < 60; ++i) {
        engine->frame();
        float yaw = obj("/Cop/Sensor").transform().eulerAngles().y;
        // The angle is folded into -180 to 180 so that both sides of the swing compare as signed
        // numbers: a reading of 300 becomes -60. Without this, a swing to the left would read as a
        // large positive angle and least would never go below zero.
        if (yaw > 180) yaw -= 360;
        least = std::min(least, yaw);
        most = std::max(most, yaw);
    }
    EXPECT_LT(least, -60.0f);
    EXPECT_GT(most, 60.0f);
}

// The sensor is an officer's: under a gang enemy it wakes nobody, and its
// seeing the hero is a scene fault named in the log.
TEST_F(PlayerDetectTest, ASensorWithNoOfficerWakesNobodyAndSaysSo) {
    // Straight ahead of the second enemy, who stands at x = 3, and 8 m away, so inside its
    // sensor's Range of 12.
    obj("/Hero").transform().setPosition({3, 0, 8});
    engine->runSeconds(1.0);
    EXPECT_FALSE(thug().playerDetected);
    EXPECT_FALSE(obj("/Thug").getComponent<Animator>()->getBool("playerDetected"));
    EXPECT_NE(errors().find("PlayerDetect.EnemyAI on its object or a parent is not set"),
              std::string::npos)
        << errors();
}

}  // namespace
}  // namespace ct
