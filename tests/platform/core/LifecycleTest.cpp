/*
 * Follows components through their life: awake and enable, start before the first update, the
 * order of callbacks in a frame, delayed calls, faults and destruction. Each test loads a small
 * JSON scene and reads the order of events from the static Probe trace, often clearing it first so
 * that only the step under test shows. Two time rules run through the tests: structural changes
 * such as destruction wait for the end of a frame, and fixed steps and delays count scaled time.
 * Fault tests read the engine's log instead.
 */
#include <gmock/gmock.h>

#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;
using ::testing::ElementsAre;

namespace {

class Lifecycle : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        // The trace is static and doesn't belong to the engine, so lines from an earlier test
        // could otherwise show up in this one.
        Probe::reset();
    }
};

// C is active itself but sits under the inactive B, so neither wakes on load. That makes B and C
// the pair for testing what a parent's flag does to its child.
const char* kTwo = R"({"objects":[
  {"name":"A","components":[{"type":"Probe","label":"a"}]},
  {"name":"B","active":false,"components":[{"type":"Probe","label":"b"}],
   "children":[{"name":"C","components":[{"type":"Probe","label":"c"}]}]}
]})";

TEST_F(Lifecycle, WakeEnableThenStartBeforeFirstUpdate) {
    loadScene(kTwo);
    // Loading alone wakes and enables A; start has to wait for a frame.
    EXPECT_THAT(Probe::trace(), ElementsAre("a:awake", "a:enable"));
    // 0.01 is less than the fixed step of 0.02, so no a:fixed turns up between start and update.
    engine->frame(0.01);
    EXPECT_THAT(Probe::trace(),
                ElementsAre("a:awake", "a:enable", "a:start", "a:update", "a:late"));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstShownAndGetNoUpdatesBefore) {
    loadScene(kTwo);
    engine->runFrames(3);
    EXPECT_TRUE(only("b:update").empty());
    EXPECT_TRUE(only("c:awake").empty());
    Probe::reset();
    obj("/B").setActive(true);
    // The calls happen inside setActive, with no frame in between. The parent is both woken and
    // enabled before its child is touched.
    EXPECT_THAT(Probe::trace(), ElementsAre("b:awake", "b:enable", "c:awake", "c:enable"));
    engine->frame(0.01);
    EXPECT_EQ(only("b:start").size(), 1u);
    EXPECT_EQ(only("c:update").size(), 1u);
}

TEST_F(Lifecycle, DeactivateDisablesChildrenAndReactivateDoesNotWakeAgain) {
    loadScene(kTwo);
    obj("/B").setActive(true);
    engine->frame(0.01);
    Probe::reset();
    obj("/B").setActive(false);
    // Switching off goes children first, the reverse of switching on, so a child is disabled while
    // its parent is still enabled.
    EXPECT_THAT(Probe::trace(), ElementsAre("c:disable", "b:disable"));
    Probe::reset();
    obj("/B").setActive(true);
    // No second awake: waking happens once in a component's life, enabling each time it is shown.
    EXPECT_THAT(Probe::trace(), ElementsAre("b:enable", "c:enable"));
    engine->frame(0.01);
    EXPECT_TRUE(only("b:start").empty()) << "start runs once per component";
}

TEST_F(Lifecycle, FrameOrderFixedThenUpdateThenDelayedThenLate) {
    loadScene(kTwo);
    engine->frame(0.0);  // start
    auto& a = *obj("/A").getComponent<Probe>();
    // A delay of zero doesn't call at once. The call lands in the next frame, after the updates
    // and before late, which is why clearing the trace after this line loses nothing.
    a.invoke("ping", 0.0f);
    Probe::reset();
    engine->frame(0.02);
    EXPECT_THAT(Probe::trace(), ElementsAre("a:fixed", "a:update", "a:ping", "a:late"));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    loadScene(kTwo);
    engine->frame(0.0);
    Probe::reset();
    // With a step of 0.02, 0.05 gives two steps and leaves 0.01. The next frame's 0.01 brings the
    // carry to 0.02, hence the third.
    engine->frame(0.05);  // two whole steps, 0.01 carried over
    EXPECT_EQ(only("fixed").size(), 2u);
    engine->frame(0.01);  // the carry completes a third
    EXPECT_EQ(only("fixed").size(), 3u);
    // At scale 0 no scaled time builds up, so no fixed step falls due, but update is called per
    // frame and goes on.
    engine->setTimeScale(0.0f);
    Probe::reset();
    engine->runFrames(10);
    EXPECT_TRUE(only("fixed").empty());
    EXPECT_EQ(only("update").size(), 10u) << "frames still run at time scale 0";
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameWithChildren) {
    loadScene(kTwo);
    obj("/B").setActive(true);
    engine->frame(0.01);
    GameObject* b = &obj("/B");
    // A Ref turns false once its object is gone, so it can be tested after the destruction; the
    // plain pointer b must not be used by then.
    Ref<GameObject> c(&obj("/B/C"));
    engine->destroy(b);
    EXPECT_TRUE(c) << "still there until the frame ends";
    Probe::reset();
    engine->frame(0.01);
    EXPECT_FALSE(c);
    EXPECT_EQ(engine->find("/B"), nullptr);
    // The child C was never passed to destroy. It goes with its parent, and before it.
    EXPECT_THAT(only("destroy"), ElementsAre("c:destroy", "b:destroy"));
    EXPECT_EQ(only("b:update").size(), 1u)
        << "an object marked for destruction still updates that frame";
}

TEST_F(Lifecycle, ComponentsMayLookUpSiblingsWhileTheirObjectIsTornDown) {
    loadScene(R"({"objects":[
      {"name":"A","components":[{"type":"Clingy"},{"type":"Probe"}]},
      {"name":"B","components":[{"type":"Probe"},{"type":"Clingy"}]}]})");
    // The counter is static, so it has to be zeroed first and can still be read once the engine is
    // gone.
    Clingy::found = 0;
    engine.reset();  // the scene goes with the engine, components last-first
    EXPECT_EQ(Clingy::found, 1) << "B's probe outlives its clingy; A's went first";
}

TEST_F(Lifecycle, DestroyAfterDelayCountsScaledTime) {
    loadScene(kTwo);
    // The half second counts scaled time. Two seconds at scale 0 use up none of it; after the
    // scale returns to 1, 0.45 is still short and 0.45 + 0.1 = 0.55 is past it.
    engine->destroy(&obj("/A"), 0.5f);
    engine->setTimeScale(0.0f);
    engine->runSeconds(2.0);
    EXPECT_NE(engine->find("/A"), nullptr);
    engine->setTimeScale(1.0f);
    engine->runSeconds(0.45);
    EXPECT_NE(engine->find("/A"), nullptr);
    engine->runSeconds(0.1);
    EXPECT_EQ(engine->find("/A"), nullptr);
}

TEST_F(Lifecycle, MissingReferenceIsOneErrorLineAndTheFrameGoesOn) {
    loadScene(R"({"objects":[
      {"name":"A","components":[{"type":"Probe","label":"a"}]},
      {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
    engine->frame(0.01);
    auto& a = *obj("/A").getComponent<Probe>();
    // The scene leaves "other" unset, so this call throws. Both calls fall due in the same frame
    // with the failing one first, which shows that a fault ends only its own call.
    a.invoke("useOther", 0.0f);
    a.invoke("ping", 0.0f);
    Probe::reset();
    engine->frame(0.01);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(engine->log().contains("Probe.other is not set"));
    EXPECT_EQ(a.calls, 1) << "the next call still runs";
    // B's update shows that the fault in A didn't cut the frame short for other objects.
    EXPECT_EQ(only("b:update").size(), 1u);
}

TEST_F(Lifecycle, AFaultRepeatedEveryFrameIsSaidOnceEveryFewSeconds) {
    loadScene(R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a"}]}]})");
    auto& a = *obj("/A").getComponent<Probe>();
    // Repeats about once per sixtieth of a second, so one second brings some sixty identical
    // faults.
    ASSERT_TRUE(engine->invokeRepeating(a, "useOther", 0.0f, 1.0f / 60.0f));
    engine->runSeconds(1.0);
    EXPECT_EQ(errorCount(), 1u) << "sixty faults, one line";
    // 4.5 seconds in all, still within five of the first line.
    engine->runSeconds(3.5);
    EXPECT_EQ(errorCount(), 1u);
    // Six seconds in all: past five, so a second line is due, but short of ten, so a third isn't.
    engine->runSeconds(1.5);
    EXPECT_EQ(errorCount(), 2u) << "said again once five seconds have passed";
    EXPECT_EQ(engine->log().lines().back().text,
              "NullReferenceException in Probe.useOther on '/A': Probe.other is not set");
}

TEST_F(Lifecycle, AFaultLineSaysWhatWasThrown) {
    loadScene(R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a"}]}]})");
    auto& a = *obj("/A").getComponent<Probe>();
    // Only the start of each line is compared, because the text of a std::out_of_range comes from
    // the standard library and differs between implementations.
    struct Case {
        const char* method;
        const char* start;
    } cases[] = {
        {"useOther", "NullReferenceException in Probe.useOther on '/A': Probe.other is not set"},
        {"readPastEnd", "std::out_of_range in Probe.readPastEnd on '/A': "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Counting from here lets both cases share one log. The second fault comes well within
        // five seconds of the first and still gets its line, so holding back repeats doesn't hide
        // a different fault.
        size_t before = errorCount();
        a.invoke(c.method, 0.0f);
        engine->frame(0.01);
        ASSERT_EQ(errorCount(), before + 1);
        // rfind with position 0 can only match at the very start, so a result of 0 means the line
        // begins with the expected text.
        EXPECT_EQ(engine->log().lines().back().text.rfind(c.start, 0), 0u)
            << engine->log().lines().back().text;
    }
}

TEST_F(Lifecycle, DestroyedReferenceReadsAsMissing) {
    loadScene(R"({"objects":[
      {"name":"A","components":[{"type":"Probe","label":"a","other":"/B"}]},
      {"name":"B"}]})");
    auto& a = *obj("/A").getComponent<Probe>();
    // The path "/B" was resolved during the load even though B comes after A in the scene.
    EXPECT_TRUE(a.other);
    engine->destroy(&obj("/B"));
    engine->frame(0.01);
    // The engine isn't told to clear this field; the reference itself reads as unset once its
    // target is destroyed, and using it gives the same error as one never set.
    EXPECT_FALSE(a.other);
    a.invoke("useOther", 0.0f);
    engine->frame(0.01);
    EXPECT_TRUE(engine->log().contains("Probe.other is not set"));
}

TEST_F(Lifecycle, InstantiateTemplateWakesAtOnceAndStartsNextFrame) {
    loadScene(R"({"objects":[{"name":"Root"}],
      "templates":{"Bullet":{"name":"Bullet","tag":"shot","components":[{"type":"Probe","label":"t"}],
                   "children":[{"name":"Tip"}]}}})");
    // The position, rotation and parent are handed over with the call, and awake and enable have
    // already run when it returns.
    GameObject* o =
        engine->instantiate(Prefab{"Bullet"}, {1, 2, 3}, glm::quat(1, 0, 0, 0), &obj("/Root"));
    ASSERT_NE(o, nullptr);
    EXPECT_THAT(Probe::trace(), ElementsAre("t:awake", "t:enable"));
    EXPECT_EQ(o->transform().position(), glm::vec3(1, 2, 3));
    // The template's children are built too, and hang under the new object rather than under Root.
    EXPECT_EQ(engine->find("/Root/Bullet/Tip")->parent(), o);
    EXPECT_EQ(engine->findWithTag("shot"), o);
    engine->frame(0.01);
    EXPECT_EQ(only("t:start").size(), 1u);
    Probe::reset();
    ASSERT_NE(engine->instantiate(Prefab{"Bullet"}), nullptr);
    EXPECT_THAT(Probe::trace(), ElementsAre("t:awake", "t:enable"))
        << "without a place it wakes too";
    // An unknown template name gives a null pointer and a log line, not an exception.
    EXPECT_EQ(engine->instantiate(Prefab{"Nope"}), nullptr);
    EXPECT_TRUE(engine->log().contains("no template named 'Nope'"));
}

TEST_F(Lifecycle, FindByTagAndTypeSeeOnlyActiveObjects) {
    loadScene(R"({"objects":[
      {"name":"A","tag":"Enemy","active":false,"components":[{"type":"Quiet"}]},
      {"name":"B","tag":"Enemy","components":[{"type":"Quiet"}]}]})");
    // A comes first in the scene and has the same tag, so finding B proves that inactive objects
    // are skipped.
    EXPECT_EQ(engine->findWithTag("Enemy"), &obj("/B"));
    EXPECT_EQ(engine->findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(engine->findObjectOfType<Quiet>(), obj("/B").getComponent<Quiet>());
}

}  // namespace
