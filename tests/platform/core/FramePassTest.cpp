/*
 * Checks which components get a callback in a frame and in what order, when the scene changes
 * between frames or in the middle of a pass. A typical test loads a scene from JSON, runs a
 * zero-length frame so that start callbacks are out of the way, clears the shared Probe trace,
 * runs one more frame and compares the trace. Depth-first scene order is the expected order
 * throughout: a parent, then its children, then the next root. The last test drives PassList
 * directly, without an engine, to pin down the same rules for joining and leaving during a walk.
 */
#include <gmock/gmock.h>

#include <functional>

#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;
using ::testing::ElementsAre;

namespace {

// Runs a test's action from its update, to change the scene mid-pass.
class Meddler : public Component {
public:
    // Empty unless a test sets it; update checks before calling, so a Meddler without an action
    // only leaves its trace line.
    std::function<void()> onUpdate;
    static void reflect(TypeBuilder<Meddler>&) {}
    void update() override {
        // Recorded before the action runs, so callbacks the action sets off, such as an awake,
        // come after m:update in the trace.
        Probe::trace().push_back("m:update");
        if (onUpdate) onUpdate();
    }
};

// A type that inherits its update and adds nothing.
class QuietChild : public Quiet {
public:
    static void reflect(TypeBuilder<QuietChild>&) {}
};

class FramePasses : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        // Must come before a test loads its scene: a component type the registry doesn't know
        // makes the load fail.
        types().add<Meddler>("Meddler");
        Probe::reset();
    }
};

// P holds two children and a grandchild; S comes after P in the scene.
const char* kTree = R"({"objects":[
  {"name":"P","components":[{"type":"Probe","label":"p"}],"children":[
    {"name":"C1","components":[{"type":"Probe","label":"c1"}]},
    {"name":"C2","components":[{"type":"Probe","label":"c2"}],"children":[
      {"name":"G","components":[{"type":"Probe","label":"g"}]}]}]},
  {"name":"S","components":[{"type":"Probe","label":"s"}]}]})";

TEST_F(FramePasses, DeactivatingAParentTakesItsTreeOutAndReactivatingRestoresSceneOrder) {
    loadScene(kTree);
    engine->frame(0.0);
    Probe::reset();
    // A frame of 0.02 is exactly one fixed step, so fixed, update and late each run once.
    engine->frame(0.02);
    EXPECT_THAT(only(":update"),
                ElementsAre("p:update", "c1:update", "c2:update", "g:update", "s:update"));

    obj("/P").setActive(false);
    // G and its probe are both still switched on themselves; only the inactive ancestor P makes
    // the answer false.
    EXPECT_FALSE(obj("/P/C2/G").getComponent<Probe>()->isActiveAndEnabled());
    Probe::reset();
    engine->frame(0.02);
    EXPECT_THAT(Probe::trace(), ElementsAre("s:fixed", "s:update", "s:late"));

    // Back in scene order, not at the end; a child switched off on its own stays out.
    obj("/P/C1").setActive(false);
    // Only P's own flag changes here. C2 and G come back because theirs were never cleared, while
    // C1 keeps the false it was given while P was off.
    obj("/P").setActive(true);
    Probe::reset();
    engine->frame(0.02);
    EXPECT_THAT(only(":fixed"), ElementsAre("p:fixed", "c2:fixed", "g:fixed", "s:fixed"));
    EXPECT_THAT(only(":update"), ElementsAre("p:update", "c2:update", "g:update", "s:update"));
    EXPECT_THAT(only(":late"), ElementsAre("p:late", "c2:late", "g:late", "s:late"));

    obj("/P/C1").setActive(true);
    // This switches off one component, not the object, so C2's child G stays active and keeps
    // updating.
    obj("/P/C2").getComponent<Probe>()->setEnabled(false);
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(only(":update"), ElementsAre("p:update", "c1:update", "g:update", "s:update"));
}

TEST_F(FramePasses, MovingAnObjectMovesItsComponentsInTheOrder) {
    loadScene(kTree);
    engine->frame(0.0);
    // C1 becomes a child of S, and a child follows its parent, so its probe goes from second place
    // to last.
    obj("/P/C1").setParent(&obj("/S"));
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(only(":update"),
                ElementsAre("p:update", "c2:update", "g:update", "s:update", "c1:update"));
}

TEST_F(FramePasses, ChangesMadeDuringAPassFollowSceneOrder) {
    // M sits between A and B: what it switches on ahead of itself runs in this
    // pass, what lies behind it waits for the next, and nothing runs twice.
    loadScene(R"({"objects":[
      {"name":"A","components":[{"type":"Probe","label":"a"}]},
      {"name":"M","components":[{"type":"Meddler"}]},
      {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
    engine->frame(0.0);
    // A reference to the component, not a copy, so the action set below is the one the engine
    // runs.
    auto& m = *obj("/M").getComponent<Meddler>();
    obj("/A").setActive(false);
    obj("/B").setActive(false);
    // The pass has reached M when this runs. A's place is already passed, so A waits a frame; B's
    // is still to come, so B runs now. M leaves and rejoins at its own place, which must not give
    // it a second turn.
    m.onUpdate = [&] {
        obj("/A").setActive(true);
        obj("/B").setActive(true);
        obj("/M").setActive(false);
        obj("/M").setActive(true);
    };
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(only(":update"), ElementsAre("m:update", "b:update"));
    // A joined during the last frame and now runs first. B is in the list when the pass begins but
    // leaves before its turn, so it gets no update.
    m.onUpdate = [&] { obj("/B").setActive(false); };
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(only(":update"), ElementsAre("a:update", "m:update"));
}

TEST_F(FramePasses, AComponentAddedDuringUpdateStartsNextFrame) {
    loadScene(R"({"objects":[{"name":"M","components":[{"type":"Meddler"}]}]})");
    engine->frame(0.0);
    auto& m = *obj("/M").getComponent<Meddler>();
    m.onUpdate = [&] {
        // addComponent wakes the new probe before it returns, so awake and enable are traced under
        // the default label "p"; "n" applies only from the next callback on.
        engine->createObject("New").addComponent<Probe>().label = "n";
        m.onUpdate = nullptr;
    };
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(Probe::trace(), ElementsAre("m:update", "p:awake", "p:enable"));
    Probe::reset();
    engine->frame(0.01);
    // The two frames of 0.01 add up to one fixed step of 0.02, which is why n:fixed appears here
    // and not in the frame before. Start still comes ahead of it.
    EXPECT_THAT(Probe::trace(),
                ElementsAre("n:start", "n:fixed", "m:update", "n:update", "n:late"));
    // Destruction waits for the end of a frame, so one frame is run to carry it out before the
    // trace is cleared and checked.
    engine->destroy(engine->find("/New"));
    engine->frame(0.01);
    Probe::reset();
    engine->frame(0.01);
    EXPECT_THAT(Probe::trace(), ElementsAre("m:update"));
}

TEST_F(FramePasses, ATypeTakesPartOnlyInTheCallbacksItOverrides) {
    struct Case {
        const char* name;
        unsigned hooks;
        unsigned expected;
    } cases[] = {
        {"Probe", hooksOf<Probe>(),
         hook::kStart | hook::kUpdate | hook::kFixedUpdate | hook::kLateUpdate},
        {"Quiet", hooksOf<Quiet>(), hook::kUpdate},
        {"QuietChild inherits update", hooksOf<QuietChild>(), hook::kUpdate},
        {"Clingy", hooksOf<Clingy>(), 0u},
    };
    // The mask has to match exactly: an extra bit would put a type in a pass it has no use for,
    // and a missing one would silence its callback. QuietChild shows that an inherited override
    // counts.
    for (const auto& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;
}

// The list on its own: joins and leaves while it is being walked.
TEST(PassListTest, JoinsAheadRunJoinsBehindWaitNoneRunsTwice) {
    Quiet q[6];
    // Keys are ten times the index, so dividing by ten inside the walk gives back which element is
    // being visited.
    for (int i = 0; i < 6; ++i) q[i].orderKey = static_cast<uint64_t>(i) * 10;
    PassList list;
    for (int i : {0, 2, 4}) list.append(q[i]);
    std::vector<int> seen;
    list.run([&](Component& c) {
        int i = static_cast<int>(c.orderKey / 10);
        seen.push_back(i);
        // All the changes happen at one moment, while element 2 is being visited, so each falls
        // clearly behind, ahead or on the current place.
        if (i == 2) {
            list.insert(q[1]);  // behind
            list.insert(q[5]);  // ahead
            list.erase(q[0]);   // behind, gone
            list.erase(q[2]);   // itself, and back
            list.insert(q[2]);
            list.erase(q[4]);   // ahead, gone
            list.insert(q[3]);  // ahead
        }
    });
    EXPECT_THAT(seen, ElementsAre(0, 2, 3, 5));
    seen.clear();
    list.run([&](Component& c) { seen.push_back(static_cast<int>(c.orderKey / 10)); });
    // The second walk shows what the list really holds: 1 gets its delayed turn, while 0 and 4 are
    // gone for good.
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 5));
    list.insert(q[3]);
    EXPECT_EQ(list.size(), 4u) << "a second join is a no-op";
}

}  // namespace
