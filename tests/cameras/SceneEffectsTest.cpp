/*
 * Loads small scenes written as JSON, steps the engine through them and checks what the scripts in
 * them did. No script is called directly: the results are read from active flags, Animator bools,
 * a light's intensity, positions and the log. Each test loads its own scene first, since the
 * object lookups by path depend on it. The timed tests then advance a known number of seconds and
 * look between two switches, so a change that falls a frame early or late does not alter the
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameras/AnimationSet.h"
#include "cameras/Light_Flicker.h"
#include "cameras/RotateAround.h"
#include "platform/anim/Animator.h"
#include "platform/core/Light.h"
#include "platform/input/Input.h"
#include "platform/physics/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace ct;

namespace {

class SceneEffects : public test::EngineFixture {
protected:
    // Frames of exactly one physics step each, so calls fall due on whole steps.
    void seconds(double s) {
        // The quotient can come out just under a whole number, and a plain cast to int would then
        // lose a step, so it is rounded to the nearest count.
        for (int i = 0, n = int(std::lround(s / Engine::kFixedStep)); i < n; ++i)
            engine->frame(Engine::kFixedStep);
    }
    // Reads the object's own flag, which does not depend on whether its parents are active.
    bool on(const std::string& path) { return obj(path).activeSelf(); }
    // Which of the listed objects are shown, as a string of 0s and 1s.
    std::string lit(const std::vector<std::string>& paths) {
        std::string s;
        // One character per path, in the order given, so an expected string is read against the
        // list the caller passed.
        for (auto& p : paths) s += on(p) ? '1' : '0';
        return s;
    }
};

TEST_F(SceneEffects, SirenLampsTakeTurnsEveryTenthOfASecond) {
    loadScene(
        R"({"objects": [{"name": "Car", "components": [{"type": "SirenScript", "siren": ["/Car/Red", "/Car/Blue"]}],
      "children": [{"name": "Red", "active": false}, {"name": "Blue"}]}]})");
    // A frame of zero length adds no time, so the seconds run below are counted from here.
    engine->frame(0.0);
    // Fine frames, so each switch runs close to its due time; look between switches.
    auto run = [&](double s) {
        for (int i = 0, n = int(std::lround(s / 0.001)); i < n; ++i) engine->frame(0.001);
    };
    // Half an interval of offset puts the looks at 0.05, 0.15, 0.25, 0.35 and 0.45 s, midway
    // between switches. The scene starts with Red hidden and Blue shown, so the first "10" also
    // proves that the lamps were set before 0.05 s.
    run(0.05);
    std::string seen;
    for (int tenth = 0; tenth < 5; ++tenth) {
        seen += lit({"/Car/Red", "/Car/Blue"}) + " ";
        run(0.1);
    }
    EXPECT_EQ(seen, "10 01 10 01 10 ");
}

TEST_F(SceneEffects, BackLightsAlternateInPairsAtTheirFrequency) {
    loadScene(
        R"({"objects": [{"name": "Car", "components": [{"type": "BackLightsEffect", "frequency": 0.5,
        "firstLights": ["/Car/L1", "/Car/L2"], "secondLights": ["/Car/R1", "/Car/R2", "/Car/Spare"]}],
      "children": [{"name": "L1"}, {"name": "L2"}, {"name": "R1"}, {"name": "R2"}, {"name": "Spare"}]}]})");
    engine->frame(0.0);
    const std::vector<std::string> all{"/Car/L1", "/Car/L2", "/Car/R1", "/Car/R2", "/Car/Spare"};
    // The spare lamp has no partner and keeps its own state.
    seconds(0.24);
    // The looks come at 0.24, 0.74 and 1.24 s and each finds the pairs swapped, so the frequency
    // of 0.5 acts as seconds between switches, not as cycles per second. The last digit is the
    // spare lamp, which stays 1.
    EXPECT_EQ(lit(all), "11001");
    seconds(0.5);
    EXPECT_EQ(lit(all), "00111");
    seconds(0.5);
    EXPECT_EQ(lit(all), "11001");
}

TEST_F(SceneEffects, BackLightsWithTooFewSecondLightsNameTheField) {
    loadScene(R"({"objects": [{"name": "Car", "components": [{"type": "BackLightsEffect",
        "firstLights": ["/Car/L1", "/Car/L2"], "secondLights": ["/Car/R1"]}],
      "children": [{"name": "L1"}, {"name": "L2"}, {"name": "R1"}]}]})");
    engine->frame(0.0);
    // A longer second list is accepted, as the spare lamp above shows, but a shorter one leaves L2
    // without a partner. The error must give the component, the field and the index of the gap,
    // here 1.
    EXPECT_NE(errors().find("BackLightsEffect.secondLights[1] is not set"), std::string::npos)
        << errors();
}

TEST_F(SceneEffects, DirectionArrowsLightOneAfterAnother) {
    loadScene(R"({"objects": [{"name": "Sign", "components": [{"type": "DirectionArrowAnim",
        "Arrows": ["/Sign/A", "/Sign/B", "/Sign/C"], "interval": 0.7}],
      "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})");
    engine->frame(0.0);
    // With switches every 0.7 s the looks fall at 0.34, 1.04, 1.74 and 2.44 s. The last comes
    // after the third switch, at 2.1 s, and so shows the row wrapping from C back to A.
    seconds(0.34);  // look between the switches
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        seen += lit({"/Sign/A", "/Sign/B", "/Sign/C"}) + " ";
        seconds(0.7);
    }
    EXPECT_EQ(seen, "100 010 001 100 ");
}

TEST_F(SceneEffects, PoleSwingsOnItsRhythmAndRisesForThePlayerOnly) {
    // Both visitors are kinematic and without gravity, so they stay 20 and 40 m away until the
    // test moves them into the pole's trigger box, which reaches 1 m to each side of its centre.
    loadScene(R"({"objects": [
      {"name": "Pole", "tag": "pole", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "Animator", "parameters": {"goBack": false, "goUp": false}}, {"type": "AnimationSet", "animator": "/Pole"}]},
      {"name": "Walker", "tag": "Human", "position": [0, 0, 20], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]},
      {"name": "Hero", "tag": "Player", "position": [0, 0, 40], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]}]})");
    engine->frame(0.0);
    Animator& anim = *obj("/Pole").getComponent<Animator>();
    struct Moment {
        double at;
        bool goBack;
    };
    double now = 0;
    // The moments lie 0.1 s either side of 4, 8 and 12 s, which pins each flip of goBack to a
    // multiple of four seconds.
    for (Moment m : {Moment{3.9, false}, Moment{4.1, true}, Moment{7.9, true}, Moment{8.1, false},
                     Moment{11.9, false}, Moment{12.1, true}}) {
        // The moments are absolute times, so only the difference is run: 3.9 s, then 0.2 s, then
        // 3.8 s and so on.
        seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(anim.getBool("goBack"), m.goBack) << "at " << m.at << " s";
    }
    obj("/Walker").transform().setPosition({0, 0, 0});
    seconds(0.1);
    EXPECT_EQ(logCount("Obstacles:OnTriggerEnter: other is: Walker"), 1);
    // The entry is logged whoever comes in, but a visitor tagged Human must not raise the pole.
    EXPECT_FALSE(anim.getBool("goUp"));
    // The walker leaves before the hero arrives, so the rise can only be put down to the hero.
    obj("/Walker").transform().setPosition({0, 0, 20});
    obj("/Hero").transform().setPosition({0, 0, 0});
    seconds(0.1);
    EXPECT_EQ(logCount("Obstacles:OnTriggerEnter: other is: Hero"), 1);
    EXPECT_TRUE(anim.getBool("goUp"));
    obj("/Hero").transform().setPosition({0, 0, 40});
    seconds(0.1);
    EXPECT_TRUE(anim.getBool("goUp")) << "it never comes down again";
}

TEST_F(SceneEffects, APoleNotTaggedPoleOnlyLogs) {
    // The gate has no tag, and neither object is given a position, so the hero overlaps the
    // trigger from the start and no move is needed.
    loadScene(R"({"objects": [
      {"name": "Gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
        {"type": "Animator"}, {"type": "AnimationSet", "animator": "/Gate"}]},
      {"name": "Hero", "tag": "Player", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]}]})");
    seconds(0.1);
    EXPECT_EQ(logCount("Obstacles:OnTriggerEnter: other is: Hero"), 1);
    EXPECT_FALSE(obj("/Gate").getComponent<Animator>()->getBool("goUp"));
}

TEST_F(SceneEffects, FlickerChangesAboutOneFrameInFourWithinItsRange) {
    loadScene(
        R"({"objects": [{"name": "Lamp", "components": [{"type": "Light", "lightType": "point", "intensity": 5},
        {"type": "Light_Flicker", "thisLight": "/Lamp", "minIntenstity": 0.5, "maxIntensitity": 1.5}]}]})");
    Light& light = *obj("/Lamp").getComponent<Light>();
    int changes = 0;
    // The scene's intensity of 5 lies outside the flicker range of 0.5 to 1.5, so the first draw
    // that takes effect is sure to count as a change.
    float last = light.intensity;
    for (int i = 0; i < 4000; ++i) {
        engine->frame(1.0 / 60.0);
        if (light.intensity != last) ++changes;
        last = light.intensity;
        // The value 5 is allowed because the light keeps it until the first change; after that the
        // range applies.
        ASSERT_TRUE(last == 5.0f || (last >= 0.5f && last <= 1.5f)) << last;
    }
    // 24 draws in 100 change it: 960 expected, well away from every frame or none.
    EXPECT_GT(changes, 800);
    // Both limits lie 160 from the expected 960. The standard deviation for 4000 draws at 0.24 is
    // about 27, so chance alone will hardly ever cross them.
    EXPECT_LT(changes, 1120);
}

TEST_F(SceneEffects, CircleAroundTheTargetAtTwoHundredDegreesASecond) {
    loadScene(R"({"objects": [{"name": "Tree", "position": [10, 0, 0]},
      {"name": "Bird", "position": [10, 8, 5], "components": [{"type": "RotateAround", "target": "/Tree"}]}]})");
    engine->frame(0.0);
    // The bird starts 5 m from the tree along z and 8 m above it. Nine frames of 0.1 s at 200
    // degrees a second make half a circle, so z goes from 5 to -5 while x and the height come back
    // unchanged.
    glm::vec3 p0 = obj("/Bird").transform().position();
    for (int i = 0; i < 9; ++i) engine->frame(0.1);  // 180 degrees
    glm::vec3 p = obj("/Bird").transform().position();
    EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z), glm::vec2(10, 0)), 5.0f, 1e-3);
    EXPECT_NEAR(p.y, p0.y, 1e-4);
    EXPECT_NEAR(p.x, 10.0f, 1e-3);
    EXPECT_NEAR(p.z, -5.0f, 1e-3);
}

TEST_F(SceneEffects, KeyReleaseShowsTheProjectileUntilItsParticlesHaveGone) {
    loadScene(R"({"objects": [{"name": "Launcher", "components": [{"type": "PlayAnimOnKeyUp",
        "mainProjectile": "/Launcher/Shot", "mainParticleSystem": "/Launcher/Sparks"}],
      "children": [{"name": "Shot", "active": false},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false, "looping": false}]}]}]})");
    engine->frame(1.0 / 60.0);
    // Dead particles: shown and hidden again in the same frame.
    Input::get().tapKey("space");
    engine->frame(1.0 / 60.0);
    EXPECT_FALSE(on("/Launcher/Shot"));
    ParticleSystem& sparks = *obj("/Launcher/Sparks").getComponent<ParticleSystem>();
    // The particles must be running before the key is handled, or the shot would be hidden again
    // within the frame as above.
    sparks.play();
    Input::get().tapKey("space");
    engine->frame(1.0 / 60.0);
    EXPECT_TRUE(on("/Launcher/Shot"));
    // Stopping and clearing together leave neither new particles nor old ones to keep the shot on
    // show.
    sparks.stop();
    sparks.clear();
    engine->frame(1.0 / 60.0);
    EXPECT_FALSE(on("/Launcher/Shot"));
}

TEST_F(SceneEffects, PanelLogsWhenShownAndHidden) {
    loadScene(
        R"({"objects": [{"name": "Log", "active": false, "components": [{"type": "MyTest"}]}]})");
    // No frame is run between these calls, so the messages must be logged by the switching itself.
    // The object starts inactive, which makes this the first of two enables.
    obj("/Log").setActive(true);
    obj("/Log").setActive(false);
    obj("/Log").setActive(true);
    EXPECT_EQ(logCount("Screen Enabled"), 2);
    EXPECT_EQ(logCount("Screen Disabled"), 1);
}

}  // namespace
