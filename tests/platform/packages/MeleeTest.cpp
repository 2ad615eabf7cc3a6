/*
 * Tests both sides of hand-to-hand fighting in one small scene. The hero's ShooterManager switches
 * a hit box on for part of a punch, and turns him to a foe as he strikes. The brawler's
 * MeleeAttacker is steered through the Animator flags isClose and isDead, and its blows are seen
 * as drops in the hero's health. The timing checks add up over successive runs, so their order and
 * lengths depend on each other.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/MeleeAttacker.h"
#include "platform/packages/ShooterManager.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// The hero with a fist and a punch box in front; a brawler beside him.
class MeleeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(R"({"objects": [
            {"name": "Hero", "tag": "Player", "components": [
              {"type": "Animator"}, {"type": "HealthController"},
              {"type": "ShooterManager", "hitBox": "/Hero/Fist/hitBox"}],
             "children": [{"name": "Fist", "position": [0, 1, 0.6], "children": [
               {"name": "hitBox", "active": false}]}]},
            {"name": "Brawler", "tag": "Enemy", "position": [1.5, 0, 0], "components": [
              {"type": "Animator"}, {"type": "MeleeAttacker", "interval": 1.0, "windUp": 0.3,
               "damage": {"damageValue": 5}}]}]})");
        engine->frame();
    }
    ShooterManager& hands() { return *obj("/Hero").getComponent<ShooterManager>(); }
    GameObject& box() { return obj("/Hero/Fist/hitBox"); }
    Animator& brawler() { return *obj("/Brawler").getComponent<Animator>(); }
    float heroHealth() { return obj("/Hero").getComponent<HealthController>()->currentHealth; }
};

TEST_F(MeleeTest, TheFistIsLiveOnlyDuringTheBlowAndPunchesWaitTheirTurn) {
    EXPECT_FALSE(box().activeSelf());
    ASSERT_TRUE(hands().attack()) << "unarmed, the attack is a punch";
    EXPECT_FALSE(hands().punch()) << "no second punch inside the first";
    int liveFrames = 0;
    for (int i = 0; i < 60; ++i) {
        engine->frame();
        // Adds 1 for a frame in which the box is active; 0.15 s at 60 frames a second is 9, with
        // one frame of slack either way.
        liveFrames += box().activeSelf();
    }
    EXPECT_GE(liveFrames, 8);
    EXPECT_LE(liveFrames, 10) << "0.15 s of 60 frames a second";
    EXPECT_FALSE(box().activeSelf());
    EXPECT_TRUE(hands().punch());
}

TEST_F(MeleeTest, APunchTurnsTheHeroToTheNearestFoeStanding) {
    hands().punch();
    // Read with no frame in between, because the turn happens inside punch(): the brawler stands
    // at +X and the hero began facing +Z.
    const glm::vec3 f = obj("/Hero").transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);
    engine->runSeconds(0.5);
    brawler().setBool("isDead", true);
    // The first punch left him facing the brawler, so he is turned back to +Z to make any new turn
    // visible.
    obj("/Hero").transform().lookAt({0, 0, 5});
    hands().punch();
    EXPECT_NEAR(obj("/Hero").transform().forward().z, 1.0f, 1e-3f) << "a body down is no foe";
}

TEST_F(MeleeTest, ABrawlerSwingsWhileCloseAndLandsWithinReach) {
    engine->runSeconds(3.0);
    EXPECT_FLOAT_EQ(heroHealth(), 100.0f) << "not close: no swing";
    brawler().setBool("isClose", true);
    engine->runSeconds(0.25);
    EXPECT_TRUE(brawler().getBool("isPunching"));
    EXPECT_FLOAT_EQ(heroHealth(), 100.0f) << "the blow lands after the wind-up";
    // 0.35 s since isClose was set, just past the 0.3 s wind-up.
    engine->runSeconds(0.1);
    EXPECT_FLOAT_EQ(heroHealth(), 95.0f);
    // Now at 2.65 s: blows landed at about 0.3, 1.3 and 2.3 s, three times 5 off 100.
    engine->runSeconds(2.3);
    EXPECT_FLOAT_EQ(heroHealth(), 85.0f) << "one blow a second";
    // isClose stays true, so the brawler keeps swinging; the distance of about 3.4 m is what makes
    // him miss.
    obj("/Hero").transform().setPosition({0, 0, -3});
    engine->runSeconds(2.0);
    EXPECT_FLOAT_EQ(heroHealth(), 85.0f) << "out of reach the swing misses";
    obj("/Hero").transform().setPosition({0, 0, 0});
    brawler().setBool("isDead", true);
    engine->runSeconds(2.0);
    EXPECT_FLOAT_EQ(heroHealth(), 85.0f) << "the dead throw no punches";
}

}  // namespace
}  // namespace ct
