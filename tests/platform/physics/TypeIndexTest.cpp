#include <gmock/gmock.h>

#include <functional>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Runs a test's action from its update, to change the scene mid-pass and
// search it there.
class Searcher : public Component {
public:
    std::function<void()> onUpdate;
    static void reflect(TypeBuilder<Searcher>&) {}
    void update() override {
        if (onUpdate) onUpdate();
    }
};

class TypeSearch : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        types().add<Searcher>("Searcher");
        fresh();
    }
    void fresh() {
        loadScene(R"({"objects":[
          {"name":"A","components":[{"type":"Probe","label":"a"}],"children":[
            {"name":"A1","components":[{"type":"Probe","label":"a1"},{"type":"BoxCollider"}]}]},
          {"name":"S","components":[{"type":"Searcher"},{"type":"SphereCollider"}]},
          {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
        engine->frame(0.0);
    }
    // What a search for Probe finds, by label, in the order it gives them.
    std::vector<std::string> probes() const {
        std::vector<std::string> out;
        for (Probe* p : engine->findObjectsOfType<Probe>()) out.push_back(p->label);
        return out;
    }
    std::string firstProbe() const {
        Probe* p = engine->findObjectOfType<Probe>();
        return p ? p->label : "none";
    }
    Probe& addProbe(const std::string& name, const std::string& label,
                    GameObject* parent = nullptr) {
        auto& p = engine->createObject(name, parent).addComponent<Probe>();
        p.label = label;
        return p;
    }
};

// Scene changes made between frames and in the middle of an update pass: the
// search gives what is there, in scene order, at once (while the order is
// being rebuilt) and in the frames after.
TEST_F(TypeSearch, FindsWhatIsThereInSceneOrderThroughChanges) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> found;
        std::string first;
        bool atFrameEnd = false;  // a destruction: until the frame ends all is still found
    } cases[] = {
        {"as loaded", [] {}, {"a", "a1", "b"}, "a"},
        {"a new object at the end", [this] { addProbe("N", "n"); }, {"a", "a1", "b", "n"}, "a"},
        {"a new child inside the first tree",
         [this] { addProbe("A2", "a2", &obj("/A")); },
         {"a", "a1", "a2", "b"},
         "a"},
        {"the first tree hidden", [this] { obj("/A").setActive(false); }, {"b"}, "b"},
        {"a child hidden", [this] { obj("/A/A1").setActive(false); }, {"a", "b"}, "a"},
        {"a disabled script is still found",
         [this] { obj("/B").getComponent<Probe>()->setEnabled(false); },
         {"a", "a1", "b"},
         "a"},
        {"a script destroyed",
         [this] { engine->destroy(obj("/A").getComponent<Probe>()); },
         {"a1", "b"},
         "a1",
         true},
        {"an object destroyed", [this] { engine->destroy(&obj("/A")); }, {"b"}, "b", true},
        {"a child moved to the end",
         [this] { obj("/A/A1").setParent(nullptr); },
         {"a", "b", "a1"},
         "a"},
        {"a second script on one object",
         [this] { obj("/B").addComponent<Probe>().label = "b2"; },
         {"a", "a1", "b", "b2"},
         "a"},
    };
    for (const Case& c : cases) {
        for (bool midPass : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (midPass ? ", in an update" : ", between frames"));
            fresh();
            std::vector<std::string> inPass;
            std::string firstInPass;
            if (midPass) {
                obj("/S").getComponent<Searcher>()->onUpdate = [&] {
                    c.change();
                    inPass = probes();
                    firstInPass = firstProbe();
                    obj("/S").getComponent<Searcher>()->onUpdate = nullptr;
                };
            } else {
                c.change();
            }
            engine->frame(0.01);
            if (midPass && c.atFrameEnd) {
                EXPECT_THAT(inPass, ElementsAre("a", "a1", "b"));
                EXPECT_EQ(firstInPass, "a");
            } else if (midPass) {
                EXPECT_THAT(inPass, ElementsAreArray(c.found));
                EXPECT_EQ(firstInPass, c.first);
            }
            EXPECT_THAT(probes(), ElementsAreArray(c.found));
            EXPECT_EQ(firstProbe(), c.first);
            engine->frame(0.01);
            EXPECT_THAT(probes(), ElementsAreArray(c.found));
            EXPECT_EQ(errorCount(), 0u);
        }
    }
}

// A search for a base type finds every type derived from it; survivors of a
// scene load are found after it, the old scene's objects are not.
TEST_F(TypeSearch, FindsDerivedTypesAndSurvivorsOfALoad) {
    std::vector<std::string> names;
    for (Collider* c : engine->findObjectsOfType<Collider>())
        names.push_back(c->gameObject().name());
    EXPECT_THAT(names, ElementsAre("A1", "S"));

    engine->dontDestroyOnLoad(obj("/B"));
    loadScene(R"({"objects":[{"name":"C","components":[{"type":"Probe","label":"c"}]}]})", "Next");
    engine->frame(0.01);
    EXPECT_THAT(probes(), ElementsAre("c", "b"));
    EXPECT_THAT(engine->findObjectsOfType<Collider>(), IsEmpty());
    loadScene(R"({"objects":[]})", "Empty");
    engine->frame(0.01);
    EXPECT_THAT(probes(), ElementsAre("b"));
}

}  // namespace
