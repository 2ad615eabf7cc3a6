/*
 * Checks which bodies set off a TriggerEvent, with and without a source named in the scene. Movers
 * start 30 m from the volume, are placed at its centre after a few steps, and the event's effect
 * is read from whether /Flag is still active. A second test destroys the source first and then
 * sends in a body that the tag alone would admit.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A volume whose event hides /Flag, a driven truck (tagged like the hero
// while he drives it) with a bumper below its body, and the hero on foot.
std::string scene(const std::string& source) {
    // The source text is spliced in between two JSON fields, so it must be empty or bring its own
    // trailing comma.
    return R"({"objects": [
  {"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
     {"type": "TriggerEvent", "tag": "Player", "once": false, )" +
           source + R"("onEnter": [{"target": "/Flag", "method": "setActive", "arg": false}]}]},
  {"name": "Flag"},
  {"name": "Truck", "tag": "Player", "position": [30, 0, 0], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Bumper", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]},
  {"name": "Hero", "tag": "Player", "position": [-30, 0, 0], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Other", "position": [0, 0, 30], "components": [
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1, 1, 1]}]}]})";
}

class TriggerEventTest : public EngineFixture {
protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedStep);
    }
};

TEST_F(TriggerEventTest, OnlyTheSourceOrWhatHangsBelowItSetsItOff) {
    struct Case {
        const char* source;  // the field as the scene gives it, "" for none
        const char* mover;
        bool fires;
    } cases[] = {
        {"", "/Hero", true},
        {"", "/Truck", true},
        {"", "/Other", false},  // untagged
        {R"("source": "/Truck", )", "/Hero", false},
        {R"("source": "/Truck", )", "/Truck", true},
        {R"("source": "/Hero", )", "/Truck", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + c.mover);
        loadScene(scene(c.source));
        steps(2);
        // Only the named mover is placed inside. For the truck it is the child Bumper that
        // overlaps, as the truck itself has no collider, while the tag and the source are on the
        // truck.
        obj(c.mover).transform().setPosition({0, 0, 0});
        steps(3);
        // The flag starts active and the event switches it off, so still active means nothing
        // fired.
        EXPECT_EQ(obj("/Flag").activeSelf(), !c.fires);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(TriggerEventTest, ASourceThatIsGoneLetsNothingIn) {
    loadScene(scene(R"("source": "/Truck/Bumper", )"));
    steps(2);
    // The bumper must be gone before the hero arrives, so steps run in between.
    engine->destroy(&obj("/Truck/Bumper"));
    steps(2);
    obj("/Hero").transform().setPosition({0, 0, 0});
    steps(3);
    // With no source given the hero does set the event off, so a flag still active shows that a
    // destroyed source is not treated as none.
    EXPECT_TRUE(obj("/Flag").activeSelf());
}

}  // namespace
}  // namespace ct::test
