/*
 * Checks that a CachedComponent lookup gives the same answer as getComponent while probes are
 * added to and destroyed on an object, and after the cache itself is copied or assigned. Probes
 * carry labels, so a wrong or outdated answer shows up by name. The fixture registers the probe
 * type before loading two objects that start with one BoxCollider each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/CachedComponent.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;

namespace {

class CachedComponentTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        loadScene(
            R"({"objects":[{"name":"A","components":[{"type":"BoxCollider"}]},{"name":"B","components":[{"type":"BoxCollider"}]}]})");
        engine->frame(0.0);
    }
    Probe& add(GameObject& o, const std::string& label) {
        auto& p = o.addComponent<Probe>();
        p.label = label;
        return p;
    }
    // Null becomes "none", so a missing probe can be compared like any other; no probe may use
    // that label.
    static std::string label(Probe* p) { return p ? p->label : "none"; }
};

// After every change to the object's components the cache answers what
// getComponent answers.
TEST_F(CachedComponentTest, AnswersAsGetComponentAfterEveryChange) {
    GameObject& a = obj("/A");
    // Captured by reference below: the step table is built while both are still null, and the
    // adding steps fill them in for the destroying ones.
    Probe* first = nullptr;
    Probe* second = nullptr;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expect;
    } steps[] = {
        {"none yet", [] {}, "none"},
        {"one added", [&] { first = &add(a, "p1"); }, "p1"},
        {"another added after it", [&] { second = &add(a, "p2"); }, "p1"},
        {"another kind added", [&] { a.addComponent<BoxCollider>(); }, "p1"},
        // It stays until the frame ends.
        {"the first destroyed", [&] { engine->destroy(first); }, "p1"},
        {"the frame ended", [&] { engine->frame(); }, "p2"},
        {"the second destroyed",
         [&] {
             engine->destroy(second);
             engine->frame();
         },
         "none"},
        {"a new one after all were gone", [&] { add(a, "p3"); }, "p3"},
    };
    // One cache serves all the steps, so an answer kept from an earlier step would fail a later
    // one.
    CachedComponent<Probe> cache;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(label(cache.get(a)), s.expect);
        EXPECT_EQ(label(cache.get(a)), label(a.getComponent<Probe>()));
    }
}

// A cache copied to a component on another object (with as many components)
// finds that object's own.
TEST_F(CachedComponentTest, ACopyAsksItsOwnObject) {
    GameObject& a = obj("/A");
    GameObject& b = obj("/B");
    add(a, "on a");
    add(b, "on b");
    // Both objects now hold one collider and one probe, so only the label tells them apart.
    CachedComponent<Probe> cache;
    ASSERT_EQ(label(cache.get(a)), "on a");
    CachedComponent<Probe> copy(cache);
    EXPECT_EQ(label(copy.get(b)), "on b");
    CachedComponent<Probe> assigned;
    ASSERT_EQ(label(assigned.get(a)), "on a");
    // The target last answered for A and the source for B; asking about A must still give "on a".
    assigned = copy;
    EXPECT_EQ(label(assigned.get(a)), "on a");
}

}  // namespace
