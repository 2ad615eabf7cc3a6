/*
 * Plays keyframed and procedural clips on a small goat scene and checks the pose, the events and
 * the error messages they give. Tests load the scene, start a clip by name and step the engine by
 * chosen frame lengths, so the expected position follows from speed times time. Clip events reach
 * EventProbe through its reflected methods, and its list of calls shows which fired and in what
 * order. The last tests cover mistakes that are logged while playing and those that stop a scene
 * from loading.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Receives animation events the way game scripts do: by reflected method name.
class EventProbe : public Component {
public:
    // The strings here are what a clip's "function" must match; an event whose name finds no
    // method is logged as having no receiver.
    static void reflect(TypeBuilder<EventProbe>& t) {
        t.method("step", &EventProbe::step);
        t.method("hitWith", &EventProbe::hitWith);
        t.method("say", &EventProbe::say);
    }
    void step() { calls.push_back("step"); }
    // The number from the event's "arg" ends up in the record, so arg 3 leaves "hit3".
    void hitWith(int n) { calls.push_back("hit" + std::to_string(n)); }
    void say(const std::string& s) { calls.push_back(s); }
    std::vector<std::string> calls;
};

class AnimationTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The type must be known before loadScene() meets "EventProbe" in the JSON.
        types().add<EventProbe>("EventProbe");
    }
    Animation& anim() { return *obj("/Goat").getComponent<Animation>(); }
    EventProbe& probe() { return *obj("/Goat").getComponent<EventProbe>(); }
    float x() { return obj("/Goat/Leg").transform().localPosition().x; }
};

// Keys are time, x, y, z. Both keyframed clips move the leg 10 units per second, so its x is ten
// times the clip time. Automatic play is off so that a test decides when a clip starts.
const char* kGoat = R"({"objects": [{"name": "Goat", "components": [
    {"type": "EventProbe"},
    {"type": "Animation", "clip": "Horse_Idle", "playAutomatically": false, "clips": [
        {"name": "Horse_Walk", "wrap": "loop", "length": 1,
         "tracks": [{"path": "Leg", "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}],
         "events": [{"time": 0.5, "function": "step"}]},
        {"name": "ramAttack", "wrap": "once", "length": 0.5,
         "tracks": [{"path": "Leg", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 5, 0, 0]]}],
         "events": [{"time": 0, "function": "say", "arg": "start"}, {"time": 0.5, "function": "hitWith", "arg": 3}]},
        {"name": "Horse_Idle", "procedural": "spin", "axis": [0, 1, 0], "rate": 90}
    ]}], "children": [{"name": "Leg"}]}]})";

TEST_F(AnimationTest, PlaysAKeyframedClipAndDoesNotRewindWhenPlayedAgain) {
    loadScene(kGoat);
    ASSERT_TRUE(anim().play("Horse_Walk"));
    engine->frame(0.25);
    EXPECT_NEAR(x(), 2.5f, 1e-4);
    // Scripts call play every frame while walking; the clip carries on.
    anim().play("Horse_Walk");
    // A rewind on the second play() would leave the leg at 2.5 again.
    engine->frame(0.25);
    EXPECT_NEAR(x(), 5.0f, 1e-4);
    EXPECT_TRUE(anim().isPlaying());
    EXPECT_TRUE(anim().isPlayingClip("Horse_Walk"));
    // Time scale 0 holds the pose.
    engine->setTimeScale(0);
    engine->frame(0.25);
    EXPECT_NEAR(x(), 5.0f, 1e-4);
}

TEST_F(AnimationTest, ClipSpeedAndDirection) {
    loadScene(kGoat);
    struct Case {
        float speed;
        float seconds;
        float expectX;
    };
    // Negative speed starts from the end and plays backwards; loops wrap both ways.
    const Case cases[] = {{1.0f, 0.3f, 3.0f}, {2.0f, 0.3f, 6.0f},  {-1.0f, 0.3f, 7.0f},
                          {1.0f, 1.2f, 2.0f}, {-1.0f, 1.2f, 8.0f}, {0.5f, 0.4f, 2.0f}};
    for (const Case& c : cases) {
        // Needed between cases: play() on a running clip carries on from where it is, so without
        // stop() the previous case's time would leak into this one.
        anim().stop();
        anim().setClipSpeed("Horse_Walk", c.speed);
        anim().play("Horse_Walk");
        engine->frame(c.seconds);
        // Position is wrapped clip time times 10. At speed -1 for 1.2 s the clip goes from 1.0 to
        // -0.2, which wraps to 0.8 and gives 8; at speed 1 it wraps from 1.2 to 0.2 and gives 2.
        EXPECT_NEAR(x(), c.expectX, 1e-3) << "speed " << c.speed << " for " << c.seconds << " s";
    }
}

TEST_F(AnimationTest, OnceClipEndsAndFiresItsEvents) {
    loadScene(kGoat);
    anim().play("ramAttack");
    // An event at time 0 must fire in the first frame, although no time has passed before it.
    engine->frame(0.2);
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"start"}));
    engine->frame(0.2);
    EXPECT_TRUE(anim().isPlaying());
    // Clip time would reach 0.6, past the length of 0.5. The clip ends on its last key, x = 5, and
    // the event placed exactly at the end still fires.
    engine->frame(0.2);
    EXPECT_FALSE(anim().isPlaying());
    EXPECT_NEAR(x(), 5.0f, 1e-4);
    EXPECT_EQ(probe().calls, (std::vector<std::string>{"start", "hit3"}));
    engine->frame(0.2);
    EXPECT_EQ(probe().calls.size(), 2u);
}

TEST_F(AnimationTest, LoopingEventsFireOncePerCycleAndBackwards) {
    loadScene(kGoat);
    anim().play("Horse_Walk");
    // The event time is passed at 0.5, 1.5 and 2.5 s.
    for (int i = 0; i < 30; ++i) engine->frame(0.1);  // three cycles
    EXPECT_EQ(probe().calls.size(), 3u);
    probe().calls.clear();
    anim().stop();
    anim().setClipSpeed("Horse_Walk", -1.0f);
    anim().play("Horse_Walk");
    engine->frame(0.4);  // 1.0 -> 0.6: not yet
    EXPECT_TRUE(probe().calls.empty());
    engine->frame(0.2);  // 0.6 -> 0.4 passes 0.5
    EXPECT_EQ(probe().calls.size(), 1u);
    // One long frame over several cycles still calls once per cycle.
    probe().calls.clear();
    // From 0.4 back to -1.6 the clip passes the event at -0.5 and at -1.5, so two calls are due.
    engine->frame(2.0);
    EXPECT_EQ(probe().calls.size(), 2u);
}

TEST_F(AnimationTest, ProceduralSpinTurnsAtItsRate) {
    loadScene(kGoat);
    anim().play("Horse_Idle");
    // Ten frames of 0.1 s at 90 degrees per second make a quarter turn. The clip has no tracks and
    // turns the goat itself, not its leg.
    for (int i = 0; i < 10; ++i) engine->frame(0.1);
    glm::vec3 f = obj("/Goat").transform().forward();
    // 90 degrees per second about Y: forward (0,0,1) turns to (1,0,0).
    EXPECT_NEAR(f.x, 1.0f, 1e-3);
    EXPECT_NEAR(f.z, 0.0f, 1e-3);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
    std::string scene = kGoat;
    // 26 is the length of the replaced text; another value would break the JSON.
    scene.replace(scene.find("\"playAutomatically\": false"), 26, "\"playAutomatically\": true");
    loadScene(scene);
    engine->frame(0.1);
    EXPECT_EQ(anim().currentClip(), "Horse_Idle");
}

TEST_F(AnimationTest, MistakesAreReportedNotFatal) {
    loadScene(
        R"({"objects": [{"name": "Goat", "components": [{"type": "Animation", "playAutomatically": false,
        "clips": [{"name": "wave", "events": [{"time": 0.1, "function": "nobodyHasThis"}],
                   "tracks": [{"path": "Missing/Arm", "keys": [[0, 0, 0, 0], [1, 1, 1, 1]]}]}]}]}]})");
    EXPECT_FALSE(anim().play("Horse_Fly"));
    EXPECT_TRUE(engine->log().contains("no clip named 'Horse_Fly'"));
    // A track whose target is missing is logged, yet the clip still plays and its event at 0.1 s
    // comes due in the next frame.
    EXPECT_TRUE(anim().play("wave"));
    EXPECT_TRUE(
        engine->log().contains("clip 'wave' animates 'Missing/Arm', which is not below it"));
    engine->frame(0.2);
    EXPECT_TRUE(
        engine->log().contains("Animation event 'nobodyHasThis' on '/Goat' has no receiver"));
}

TEST_F(AnimationTest, BrokenClipsAreLoadErrorsNamingTheClip) {
    // Pairs of a broken clip and a fragment its error must contain. In the second, key 1 has time
    // 0 after key 0 at time 1.
    const char* cases[][2] = {
        {R"({"name": "a", "wrap": "sideways"})", "unknown wrap 'sideways'"},
        {R"({"name": "b", "tracks": [{"keys": [[1, 0, 0, 0], [0, 1, 1, 1]]}]})",
         "key 1 comes before"},
        {R"({"name": "c", "events": [{"time": 5, "function": "x"}]})", "event 0 lies outside"},
        {R"({"wrap": "loop"})", "a clip needs a 'name'"},
        {R"({"name": "d", "tracks": [{"property": "colour", "keys": [[0, 0, 0, 0]]}]})",
         "unknown track property"},
    };
    for (auto& c : cases) {
        std::string json =
            std::string(
                R"({"objects": [{"name": "Goat", "components": [{"type": "Animation", "clips": [)") +
            c[0] + "]}]}]}";
        auto errors = loadErrors(json);
        ASSERT_FALSE(errors.empty()) << c[0];
        EXPECT_NE(errors.front().find(c[1]), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find("clips"), std::string::npos) << errors.front();
    }
}

}  // namespace
}  // namespace ct
