/*
 * Checks the controller that holds typed parameters, picks clips from them and places hands on
 * goals. Scenes declare the parameters and states in JSON; tests change a parameter or the speed,
 * run a frame and read the current state, the clip or the object's position. States are tried in
 * the order listed, and the clip chosen is played by the Animation on the same object. For hands,
 * HandProbe sets goals from the IK callback and the controller applies them by weight in the same
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Json.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Sets the right hand's goal from the IK pass, as a character script would.
class HandProbe : public Component {
public:
    // The scene fills target and weight by these names, and the controller finds onAnimatorIK by
    // its name, so renaming one breaks the link without a compile error.
    static void reflect(TypeBuilder<HandProbe>& t) {
        t.field("target", &HandProbe::target);
        t.field("weight", &HandProbe::weight);
        t.method("onAnimatorIK", &HandProbe::onAnimatorIK);
    }
    void onAnimatorIK(int layer) {
        // Adds one more than the layer index, so that a call for layer 0 still counts and a total
        // of 0 means the callback did not run.
        layers += layer + 1;
        Animator* a = getComponent<Animator>();
        // Goals last for one pass, so weight and position are both set again on every call.
        a->setIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->setIKPosition(AvatarIKGoal::RightHand, target->transform().position());
    }
    Ref<GameObject> target;
    float weight = 1.0f;
    int layers = 0;
};

class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registered after the base set-up and before a test loads a scene that names the type.
        types().add<HandProbe>("HandProbe");
    }
    Animator& animator(const std::string& path = "/Hero") {
        return *obj(path).getComponent<Animator>();
    }
};

TEST_F(AnimatorTest, ParametersComeFromTheSceneAndKeepTheirKinds) {
    loadScene(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "parameters":
        {"isDead": false, "AttackID": 2, "Speed": 0.5, "jump": "trigger"}}]}]})");
    Animator& a = animator();
    // The JSON value decides the kind: false makes a bool, 2 an integer, 0.5 a float. The string
    // "trigger" declares a trigger, which starts unset and reads as false.
    EXPECT_EQ(a.getParam("isDead"), Json(false));
    EXPECT_EQ(a.getParam("AttackID"), Json(2));
    EXPECT_FLOAT_EQ(a.getParam("Speed").get<float>(), 0.5f);
    EXPECT_EQ(a.getParam("jump"), Json(false));
    // An unknown name reads as null, which keeps it apart from a parameter that is false or 0.
    EXPECT_TRUE(a.getParam("missing").is_null());

    a.setBool("isDead", true);
    a.setInteger("AttackID", 1);
    a.setTrigger("jump");
    EXPECT_TRUE(a.getBool("isDead"));
    EXPECT_EQ(a.getInteger("AttackID"), 1);
    EXPECT_EQ(a.getParam("jump"), Json(true));

    // A name the controller lacks is added on first write, as scripts expect.
    a.setBool("closeDoor", true);
    EXPECT_EQ(a.getParam("closeDoor"), Json(true));
    EXPECT_EQ(errorCount(), 0u);

    // Another kind under the same name is refused with a line naming it.
    a.setInteger("isDead", 3);
    EXPECT_TRUE(a.getBool("isDead"));
    EXPECT_TRUE(engine->log().contains("parameter 'isDead' is a bool, not a int"));
    // Reading through the wrong kind gives 0, not the bool's true turned into 1.
    EXPECT_EQ(a.getInteger("isDead"), 0);
}

TEST_F(AnimatorTest, ConsoleWritesCheckTheParameterKind) {
    loadScene(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "parameters":
        {"isDead": false, "AttackID": 0, "Speed": 0.0}}]}]})");
    struct Case {
        const char* name;
        Json value;
        bool ok;
        Json after;
    };
    // The rows run in order on one animator, so "after" carries over: a refused write must leave
    // the value from the last accepted row. AttackID stays 3 through every later refusal, and
    // "other" and "huge" stay null because a refused write does not create the name.
    const Case cases[] = {
        {"isDead", true, true, true},
        {"isDead", 1, false, true},
        {"AttackID", 3, true, 3},
        {"AttackID", 2.5, false, 3},
        {"AttackID", true, false, 3},
        {"Speed", 4, true, 4.0},
        {"Speed", "fast", false, 4.0},
        {"fresh", 7, true, 7},
        {"other", "text", false, nullptr},
        // Numbers the kind cannot hold are refused, not wrapped or made infinite.
        {"AttackID", 1e308, false, 3},
        {"AttackID", 4294967297, false, 3},
        {"Speed", 1e308, false, 4.0},
        {"huge", 4294967297, false, nullptr},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(animator().setParam(c.name, c.value, &err), c.ok)
            << c.name << " " << c.value.dump();
        // The message is filled exactly when the write is refused.
        EXPECT_EQ(err.empty(), c.ok) << err;
        EXPECT_EQ(animator().getParam(c.name), c.after) << c.name;
    }
    // The console reaches the getter through the reflection table.
    const MethodInfo* m = animator().type().method("getParam");
    ASSERT_NE(m, nullptr);
    // Still 3, from the one accepted write to AttackID in the table above.
    EXPECT_EQ(m->call(animator(), "AttackID", nullptr), Json(3));
}

TEST_F(AnimatorTest, BadParameterTableIsALoadErrorNamingTheField) {
    // An array fits no parameter kind, so the load must fail and name both the field and the
    // entry.
    auto errors = loadErrors(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator",
        "parameters": {"isDead": [1]}}]}]})");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("parameters"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find("isDead"), std::string::npos) << errors.front();
}

// The order of the states is their priority: "slam" outranks "closed", and "open" has no
// condition, so it is the fallback. The clips differ in position to tell them apart: "closed"
// holds the origin, "open" slides x to 4 in one second and "slam" lifts y to 1.
const char* kDoorScene = R"({"objects": [{"name": "Door", "components": [
    {"type": "Animator", "speed": 1, "parameters": {"closeDoor": true, "kick": "trigger"},
     "states": [{"clip": "slam", "when": {"kick": true}},
                {"clip": "closed", "when": {"closeDoor": true}},
                {"clip": "open", "speed": 2}]},
    {"type": "Animation", "playAutomatically": false, "clips": [
        {"name": "closed", "wrap": "clamp", "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]},
        {"name": "open", "wrap": "clamp", "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 4, 0, 0]]}]},
        {"name": "slam", "wrap": "once", "length": 0.2, "tracks": [{"property": "position", "keys": [[0, 0, 1, 0], [0.2, 0, 1, 0]]}]}
    ]}]}]})";

TEST_F(AnimatorTest, StatesPickTheClipFromParameters) {
    loadScene(kDoorScene);
    Animator& a = animator("/Door");
    Animation& anim = *obj("/Door").getComponent<Animation>();
    engine->frame(0.1);
    EXPECT_EQ(a.currentState(), "closed");
    EXPECT_EQ(anim.currentClip(), "closed");

    a.setBool("closeDoor", false);
    engine->frame(0.25);  // "open" runs at state speed 2: 0.5 s of the clip
    EXPECT_EQ(anim.currentClip(), "open");
    // Half a second into a clip that covers 4 units per second gives x = 2.
    EXPECT_NEAR(obj("/Door").transform().position().x, 2.0f, 1e-4);

    // The controller's own speed scales the clips it drives; 0 freezes them.
    a.speed = 0.0f;
    // At speed 1 this frame would have added another half second of the clip and brought x to 4.
    engine->frame(0.25);
    EXPECT_NEAR(obj("/Door").transform().position().x, 2.0f, 1e-4);
    a.speed = 1.0f;

    // A trigger wins once and is used up by entering its state, whose
    // one-shot clip plays to its end before the controller moves on.
    a.setTrigger("kick");
    // Entering the state resets the trigger in the same frame. "slam" is then kept although its
    // condition is already false again, because its one-shot clip is still running.
    engine->frame(0.05);
    EXPECT_EQ(a.currentState(), "slam");
    EXPECT_EQ(a.getParam("kick"), Json(false));
    engine->frame(0.1);
    EXPECT_EQ(a.currentState(), "slam");
    // Time in the clip goes 0.05, 0.15, 0.25, past its length of 0.2. One more frame lets the
    // controller choose again, and closeDoor is still false, so it lands on "open".
    engine->frame(0.1);
    engine->frame(0.05);
    EXPECT_EQ(a.currentState(), "open");
    EXPECT_EQ(errorCount(), 0u);
}

// With no states the controller picks nothing, yet its speed still scales the clip that the
// Animation started by itself. The clip moves one unit per second, so x equals clip time: 0.5,
// held at 0.5, then 0.25 s at double speed brings it to 1.0.
TEST_F(AnimatorTest, ControllerSpeedZeroFreezesTheObjectsClip) {
    loadScene(R"({"objects": [{"name": "Hammer", "components": [
        {"type": "Animator"},
        {"type": "Animation", "clip": "swing", "clips": [{"name": "swing", "length": 2,
            "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [2, 2, 0, 0]]}]}]}]}]})");
    engine->frame(0.5);
    EXPECT_NEAR(obj("/Hammer").transform().position().x, 0.5f, 1e-4);
    animator("/Hammer").speed = 0.0f;
    engine->frame(0.5);
    EXPECT_NEAR(obj("/Hammer").transform().position().x, 0.5f, 1e-4);
    animator("/Hammer").speed = 2.0f;
    engine->frame(0.25);
    EXPECT_NEAR(obj("/Hammer").transform().position().x, 1.0f, 1e-4);
}

TEST_F(AnimatorTest, StateTestingAnUndeclaredParameterIsReported) {
    loadScene(R"({"objects": [{"name": "Door", "components": [{"type": "Animator",
        "states": [{"clip": "open", "when": {"isOpen": true}}]}]}]})");
    // No frame has run, so the report comes from loading the scene.
    EXPECT_TRUE(
        engine->log().contains("state 'open' tests parameter 'isOpen', which is not declared"));
}

// The controller finds each tested parameter once, yet follows every way the
// table can change under it: a name added later, the whole table written
// anew (same names, other values), a table handed over from elsewhere.
TEST_F(AnimatorTest, StatesFollowTheParameterTableWhenItChanges) {
    // "run" tests isRun, which is left undeclared on purpose: its state cannot match until a
    // script adds the name. Until then both conditions fail and "idle" is the fallback.
    const char* scene = R"({"objects": [{"name": "Man", "components": [
        {"type": "Animation", "clips": [{"name": "idle", "length": 1}, {"name": "run", "length": 1},
                                        {"name": "fall", "length": 1}]},
        {"type": "Animator", "parameters": {"isDead": false},
         "states": [{"clip": "fall", "when": {"isDead": true}}, {"clip": "run", "when": {"isRun": true}},
                    {"clip": "idle"}]}]}]})";
    struct Case {
        const char* what;
        std::function<void(Engine&, Animator&)> change;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"a name the scene did not declare, set later",
         [](Engine&, Animator& a) { a.setBool("isRun", true); }, "run"},
        {"the table written by name, as the console and scene files do",
         [](Engine&, Animator& a) {
             // Replaces the table as a whole, so isDead is the same name with a value the
             // controller has not seen.
             setReflectedField(a, "parameters", Json::parse(R"({"isDead": true})"));
         },
         "fall"},
        {"a copied table",
         [](Engine&, Animator& a) {
             // The copy and the move below are separate cases because assignment replaces the
             // table's contents in different ways. A controller still reading the entries it found
             // earlier would stay on "idle" in both.
             AnimatorParameters other;
             other.values["isDead"].b = true;
             a.parameters = other;
         },
         "fall"},
        {"a table moved in",
         [](Engine&, Animator& a) {
             AnimatorParameters other;
             other.values["isDead"].b = true;
             a.parameters = std::move(other);
         },
         "fall"},
        {"one value written", [](Engine&, Animator& a) { a.setBool("isDead", true); }, "fall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloaded for each case, so a change made by one does not reach the next.
        loadScene(scene);
        Animator& a = animator("/Man");
        // Lets the controller look up its parameters in the old table and settle before the
        // change; changing it earlier would not test a stale lookup.
        engine->frame(0.1);
        engine->frame(0.1);
        ASSERT_EQ(a.currentState(), "idle");
        c.change(*engine, a);
        engine->frame(0.1);
        EXPECT_EQ(a.currentState(), c.state);
    }
}

// The hand rests at x = 0 and the goal is at x = 2 with y and z equal, so the hand's x shows the
// weight directly: 2 for full, 1 for half.
const char* kHandScene = R"({"objects": [
    {"name": "Goal", "position": [2, 1, 0]},
    {"name": "Hero", "components": [
        {"type": "Animator", "rightHand": "/Hero/Hand"},
        {"type": "HandProbe", "target": "/Goal", "weight": 1}],
     "children": [{"name": "Hand", "position": [0, 1, 0]}]}]})";

TEST_F(AnimatorTest, HandGoalsAreAppliedInTheAnimationPassByWeight) {
    loadScene(kHandScene);
    HandProbe& probe = *obj("/Hero").getComponent<HandProbe>();
    GameObject& hand = obj("/Hero/Hand");
    engine->frame(0.1);
    EXPECT_GT(probe.layers, 0);
    EXPECT_NEAR(glm::distance(hand.transform().position(), glm::vec3(2, 1, 0)), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(animator().appliedIK(AvatarIKGoal::RightHand).positionWeight, 1.0f);
    // Nobody sets the left hand, so its weight stays 0.
    EXPECT_FLOAT_EQ(animator().appliedIK(AvatarIKGoal::LeftHand).positionWeight, 0.0f);

    // Half weight: half way from the hand's own pose, not from last frame's placement.
    probe.weight = 0.5f;
    // Two frames, so that an error would show: blending from last frame's placement, already at
    // the goal, would leave the hand at 2 and not at 1.
    engine->frame(0.1);
    engine->frame(0.1);
    EXPECT_NEAR(glm::distance(hand.transform().position(), glm::vec3(1, 1, 0)), 0.0f, 1e-4);

    // Goals last one pass: with nobody setting them the hand goes back to its pose.
    probe.setEnabled(false);
    engine->frame(0.1);
    EXPECT_NEAR(glm::distance(hand.transform().position(), glm::vec3(0, 1, 0)), 0.0f, 1e-4);
}

TEST_F(AnimatorTest, NoHandPlacementWhileDisabledOrWithoutIKPass) {
    loadScene(kHandScene);
    GameObject& hand = obj("/Hero/Hand");
    animator().ikPass = false;
    engine->frame(0.1);
    // With the pass off the callback is not sent at all, which is why the count is still 0.
    EXPECT_EQ(obj("/Hero").getComponent<HandProbe>()->layers, 0);
    EXPECT_NEAR(hand.transform().position().x, 0.0f, 1e-4);
    // Switched back on so that the disabled component alone is what keeps the hand at its pose.
    animator().ikPass = true;
    animator().setEnabled(false);
    engine->frame(0.1);
    EXPECT_NEAR(hand.transform().position().x, 0.0f, 1e-4);
}

}  // namespace
}  // namespace ct
