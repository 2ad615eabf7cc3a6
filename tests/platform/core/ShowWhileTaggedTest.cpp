/*
 * Checks that a component shows its targets while the watched object is tagged Player and hides
 * them while it is tagged Traffic, following tag changes from one frame to the next. A target that
 * has been destroyed gives an error naming its index, without holding back the targets before it.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ShowWhileTaggedTest : public EngineFixture {};

TEST_F(ShowWhileTaggedTest, TargetsFollowTheWatchedObjectsTag) {
    loadScene(R"({"objects": [
      {"name": "Ride", "tag": "Traffic", "components": [{"type": "ShowWhileTagged", "watched": "/Ride",
         "targets": ["/Panel", "/Other"]}]},
      {"name": "Panel"}, {"name": "Other", "active": false}]})");
    // The targets start out different, Panel on and Other off, so the first step must hide one and
    // leave the other. The second Player step checks that the state holds.
    struct Step {
        const char* tag;
        bool shown;
    } steps[] = {{"Traffic", false}, {"Player", true}, {"Player", true}, {"Traffic", false}};
    for (const Step& s : steps) {
        obj("/Ride").setTag(s.tag);
        engine->frame(Engine::kFixedStep);
        EXPECT_EQ(obj("/Panel").activeSelf(), s.shown) << s.tag;
        EXPECT_EQ(obj("/Other").activeSelf(), s.shown) << s.tag;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ShowWhileTaggedTest, AMissingTargetIsNamed) {
    loadScene(R"({"objects": [
      {"name": "Ride", "tag": "Player", "components": [{"type": "ShowWhileTagged", "watched": "/Ride",
         "targets": ["/Panel", "/Gone"]}]},
      {"name": "Panel", "active": false}, {"name": "Gone"}]})");
    engine->destroy(&obj("/Gone"));
    engine->frame(Engine::kFixedStep);
    engine->frame(Engine::kFixedStep);
    EXPECT_TRUE(obj("/Panel").activeSelf()) << "the targets before it are still shown";
    EXPECT_NE(errors().find("ShowWhileTagged.targets[1] is not set"), std::string::npos)
        << errors();
}

}  // namespace
}  // namespace ct::test
