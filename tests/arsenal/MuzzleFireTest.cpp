/*
 * Steps small JSON scenes through the engine to test a gun and a beating heart. The gun tests
 * either set shouldShow and let passing frames fire the shots, or call showMuzzleFire() to get one
 * shot at a known moment; they then read the play count, the tracer's ends, health or a body's
 * velocity. The heart is tested first through rateFor() alone, over a table of health values, and
 * then in a scene by the scale it gives its object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "arsenal/HeartBeat.h"
#include "arsenal/MuzzleFire.h"
#include "platform/anim/LineRenderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/packages/HealthController.h"
#include "platform/physics/Rigidbody.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

// An officer's gun at the origin looking along +z, a crate and the hero to aim at.
class MuzzleFireTest : public test::RunStateFixture {
protected:
    void SetUp() override {
        RunStateFixture::SetUp();
        // Nothing stands within range at first: the hero waits at z = 200 and the crate is
        // inactive, so a test must bring in its own target. The gun's height of 1 is the middle of
        // the hero's capsule, which spans 0 to 2.
        loadScene(R"({"objects": [
            {"name": "Gun", "position": [0, 1, 0], "components": [
              {"type": "MuzzleFire", "gunEnd": "/Gun/End", "fpsCam": "/Gun", "laserLine": "/Gun",
               "gunAudio": "/Gun", "gunDamage": {"damageValue": 7}},
              {"type": "LineRenderer", "enabled": false},
              {"type": "AudioSource", "clip": "pistol_shot.wav", "playOnAwake": false}],
             "children": [{"name": "End", "position": [0, 0, 0.3]}]},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 200], "components": [
              {"type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
              {"type": "HealthController"}, {"type": "ThirdPersonController", "useInput": false}]},
            {"name": "Crate", "active": false, "position": [0, 1, 10], "components": [
              {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "useGravity": false}]}
        ]})");
        engine->frame(0.0);
        engine->frame();
    }
    MuzzleFire& gun() { return *obj("/Gun").getComponent<MuzzleFire>(); }
    LineRenderer& line() { return *obj("/Gun").getComponent<LineRenderer>(); }
    // The clip name must match the one in the scene text above, or the count stays at zero.
    int shots() { return AudioSystem::of(*engine).countPlays("pistol_shot.wav"); }
};

TEST_F(MuzzleFireTest, FiresOncePerSecondWhileWantedAndNeverWhenNot) {
    engine->runSeconds(3.0);
    EXPECT_EQ(shots(), 0);
    gun().shouldShow = true;
    engine->runSeconds(10.0);
    // The bounds allow one shot either way, depending on where the cycle stands when the flag is
    // set.
    EXPECT_GE(shots(), 9);
    EXPECT_LE(shots(), 11);
    gun().shouldShow = false;
    const int before = shots();
    engine->runSeconds(3.0);
    EXPECT_EQ(shots(), before);
}

// Half a second each way, 60 frames a cycle at 60 frames a second: not one
// frame more for each half.
TEST_F(MuzzleFireTest, ACycleIsSixtyFramesAtSixtyFramesASecond) {
    gun().shouldShow = true;
    std::vector<int> shotAt;
    for (int f = 0; f < 60 * 12; ++f) {
        const int before = shots();
        engine->frame();
        if (shots() != before) shotAt.push_back(f);
    }
    // Without this floor the loop below could pass with nothing checked, as it needs at least two
    // recorded shots to compare one gap.
    ASSERT_GE(shotAt.size(), 11u);
    for (size_t k = 1; k < shotAt.size(); ++k) EXPECT_EQ(shotAt[k] - shotAt[k - 1], 60) << k;
}

TEST_F(MuzzleFireTest, AMissDrawsTheTracerToFullRangeForAMoment) {
    gun().shouldShow = true;
    gun().showMuzzleFire();
    EXPECT_TRUE(line().enabled());
    EXPECT_EQ(line().getPosition(0), glm::vec3(0, 1, 0.3f));
    // Range counts from fpsCam, here the gun itself at z = 0; counted from the muzzle at 0.3 the
    // tracer would end at 50.3.
    EXPECT_NEAR(line().getPosition(1).z, 50.0f, 1e-3f);
    engine->runSeconds(0.1);
    EXPECT_FALSE(line().enabled()) << "shown for 0.07 s";
}

TEST_F(MuzzleFireTest, TheHeroInRangeTakesTheGunsDamage) {
    obj("/Hero").transform().setPosition({0, 0, 20});
    engine->frame();
    gun().shouldShow = true;
    gun().showMuzzleFire();
    // Full health of 100 less the damageValue of 7 set in the scene.
    EXPECT_FLOAT_EQ(obj("/Hero").getComponent<HealthController>()->currentHealth, 93.0f);
    // The capsule's radius is 0.4, so its near surface lies at 20 - 0.4 = 19.6.
    EXPECT_NEAR(line().getPosition(1).z, 19.6f, 0.05f) << "the tracer ends where the shot struck";
}

TEST_F(MuzzleFireTest, TheHeroBeyondRangeIsSafe) {
    // The near surface is at 51 - 0.4 = 50.6, just past the range of 50. With the hero at 50 it
    // would be at 49.6, still within reach.
    obj("/Hero").transform().setPosition({0, 0, 51});
    engine->frame();
    gun().shouldShow = true;
    gun().showMuzzleFire();
    EXPECT_FLOAT_EQ(obj("/Hero").getComponent<HealthController>()->currentHealth, 100.0f);
}

TEST_F(MuzzleFireTest, AStruckBodyIsPushedButNobodyHurt) {
    obj("/Crate").setActive(true);
    // The hero is in range but behind the crate, so his full health shows that the shot stopped at
    // the crate.
    obj("/Hero").transform().setPosition({0, 0, 30});
    engine->frame();
    gun().shouldShow = true;
    gun().showMuzzleFire();
    // The push shows up as velocity once physics has stepped, so this frame lasts one fixed step.
    engine->frame(Engine::kFixedStep);
    EXPECT_GT(obj("/Crate").getComponent<Rigidbody>()->velocity().z, 0.0f);
    EXPECT_FLOAT_EQ(obj("/Hero").getComponent<HealthController>()->currentHealth, 100.0f);
}

// One row of the rate table: the health, the rate in force before the call, and the rate expected
// back.
struct Band {
    float health;
    float before;
    float rate;
};
class HeartBeatBandTest : public ::testing::TestWithParam<Band> {};

TEST_P(HeartBeatBandTest, PulseRateFollowsHealth) {
    EXPECT_FLOAT_EQ(HeartBeat::rateFor(GetParam().health, GetParam().before), GetParam().rate);
}
// Rows sit on both sides of each edge: 81 still gives 1 while 80 gives 1.6. At 20 and below the
// earlier rate is kept, which the last row proves by getting 2 back instead of 3.1.
INSTANTIATE_TEST_SUITE_P(Bands, HeartBeatBandTest,
                         ::testing::Values(Band{100, 2, 1}, Band{81, 2, 1}, Band{80, 2, 1.6f},
                                           Band{61, 2, 1.6f}, Band{60, 2, 2.1f}, Band{41, 2, 2.1f},
                                           Band{40, 2, 3.1f}, Band{21, 2, 3.1f},
                                           Band{20, 3.1f, 3.1f}, Band{10, 3.1f, 3.1f},
                                           Band{5, 2, 2}));

class HeartBeatTest : public test::RunStateFixture {};

TEST_F(HeartBeatTest, TheHeartPulsesInWidthAndHeightAndFreezesWhenPaused) {
    // The heart is linked to the hub alone, and the hub to the hero, so health has to be reached
    // through the hub.
    loadScene(R"({"objects": [
        {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero"}]},
        {"name": "Hero", "components": [{"type": "HealthController"}]},
        {"name": "Heart", "components": [{"type": "HeartBeat", "gpm": "/Hub"}]}]})");
    engine->frame(0.0);
    std::vector<float> seen;
    for (int i = 0; i < 240; ++i) {
        engine->frame();
        const glm::vec3 s = obj("/Heart").transform().localScale();
        ASSERT_FLOAT_EQ(s.x, s.y);
        ASSERT_FLOAT_EQ(s.z, 1.0f);
        seen.push_back(s.x);
    }
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.05f);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.95f);
    // A health of 30 falls in the band from 21 to 40, hence 3.1 after the next frame.
    obj("/Hero").getComponent<HealthController>()->currentHealth = 30;
    engine->frame();
    EXPECT_FLOAT_EQ(obj("/Heart").getComponent<HeartBeat>()->speed, 3.1f);
    engine->setTimeScale(0.0f);
    // Read after time has stopped, so any later change in scale would be movement during the
    // pause.
    const float frozen = obj("/Heart").transform().localScale().x;
    engine->runSeconds(1.0);
    EXPECT_FLOAT_EQ(obj("/Heart").transform().localScale().x, frozen);
}

}  // namespace
}  // namespace ct
