/*
 * Runs a person with an animator, a pose driver and a mesh shape, and checks that the animator's
 * bools end up as numbers in the shape's pose. Each check writes bools or settings, lets engine
 * time pass so that the pose can settle, and then compares with a tolerance of 0.02. The person
 * never moves, so the swing of the walk has to stay at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/PoseDriver.h"
#include "platform/core/Json.h"
#include "platform/core/MeshShape.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// A person standing still whose controller bools are set by each case.
class PoseDriverTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        place();
    }
    void place() {
        loadScene(R"({"objects": [{"name": "P", "components": [
            {"type": "MeshShape"}, {"type": "Animator"},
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
        // The cases share one animator, so bools left on by the case before are cleared first.
        for (const char* b : {"isAiming", "isPunching", "isThrow", "isDead"}) a.setBool(b, false);
        for (const std::string& b : c.on) a.setBool(b, true);
        // The time must be enough for a pose to fade out as well as in: after "throwing" the punch
        // has to fall from 1 back to 0 while the fall rises to 1.
        engine->runSeconds(2.5);
        const MeshShape::Pose& p = obj("/P").getComponent<MeshShape>()->pose;
        EXPECT_NEAR(p.aim, c.aim, 0.02f);
        EXPECT_NEAR(p.punch, c.punch, 0.02f);
        EXPECT_NEAR(p.fall, c.fall, 0.02f);
        EXPECT_NEAR(p.swing, 0.0f, 0.02f) << "standing still";
    }
}

// The names are looked up once; renaming a setting by name (the console), or the
// controller getting a new table, is still followed at the next frame.
TEST_F(PoseDriverTest, ThePoseFollowsRenamedSettingsAndNewTables) {
    struct Case {
        const char* what;
        const char* type;
        const char* field;
        const char* value;
        float aim;
    };
    const Case cases[] = {
        {"aim read from another bool", "PoseDriver", "aimParameter", R"("isReady")", 1},
        {"aim switched off", "PoseDriver", "aimParameter", R"("")", 0},
        {"the table written anew", "Animator", "parameters",
         R"({"isAiming": true, "isReady": false})", 1},
        {"the table written anew, aim off", "Animator", "parameters",
         R"({"isAiming": false, "isReady": true})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case undoes the setting that the case before has changed.
        place();
        Animator& a = *obj("/P").getComponent<Animator>();
        a.setBool("isAiming", false);
        a.setBool("isReady", true);
        engine->runSeconds(1.0);
        // With isAiming false and isReady true the aim rests at 0. That makes the first case
        // meaningful: once the driver reads isReady instead, the aim has to rise to 1.
        ASSERT_NEAR(obj("/P").getComponent<MeshShape>()->pose.aim, 0.0f, 0.02f);
        setReflectedField(*obj("/P").findComponent(c.type), c.field, Json::parse(c.value));
        engine->runSeconds(1.5);
        EXPECT_NEAR(obj("/P").getComponent<MeshShape>()->pose.aim, c.aim, 0.02f);
        const PoseDriver& driver = *obj("/P").getComponent<PoseDriver>();
        // Changing one setting must leave the driver's other parameter name as the scene gave it.
        EXPECT_EQ(driver.type().field("throwParameter")->get(driver), "isThrow");
    }
}

}  // namespace
}  // namespace ct
