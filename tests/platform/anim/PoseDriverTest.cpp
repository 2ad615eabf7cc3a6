#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/PoseDriver.h"
#include "platform/core/MeshShape.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// A person standing still whose controller bools are set by each case.
class PoseDriverTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(R"({"objects": [{"name": "P", "components": [
            {"type": "MeshShape", "model": "character"}, {"type": "Animator"},
            {"type": "PoseDriver", "throwParameter": "isThrow"}]}]})");
        engine->frame(0.0);
    }
};

TEST_F(PoseDriverTest, TheControllersBoolsSetThePose) {
    struct Case {
        const char* name;
        std::vector<std::string> on;
        float aim, punch, fall;
    };
    const std::vector<Case> cases = {
        {"standing", {}, 0, 0, 0},
        {"aiming", {"isAiming"}, 1, 0, 0},
        {"punching", {"isPunching"}, 0, 1, 0},
        {"throwing", {"isThrow"}, 0, 1, 0},
        {"dead throws nothing", {"isThrow", "isDead"}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator& a = *obj("/P").getComponent<Animator>();
        for (const char* b : {"isAiming", "isPunching", "isThrow", "isDead"}) a.setBool(b, false);
        for (const std::string& b : c.on) a.setBool(b, true);
        engine->runSeconds(2.5);
        const MeshShape::Pose& p = obj("/P").getComponent<MeshShape>()->pose;
        EXPECT_NEAR(p.aim, c.aim, 0.02f);
        EXPECT_NEAR(p.punch, c.punch, 0.02f);
        EXPECT_NEAR(p.fall, c.fall, 0.02f);
        EXPECT_NEAR(p.swing, 0.0f, 0.02f) << "standing still";
    }
}

}  // namespace
}  // namespace ct
