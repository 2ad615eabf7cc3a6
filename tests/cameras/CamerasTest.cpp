/*
 * Checks camera and pointer components by loading a tiny scene, stepping frames and reading back
 * transforms or the components' public fields. Motion is provoked by writing a velocity field
 * directly, by feeding the shared Input object, or by moving the target between steps. The same
 * fixture serves the tests in both unnamed namespaces below.
 */
#include <gtest/gtest.h>

#include "cameras/CameraMovement.h"
#include "cameras/MyLookAt.h"
#include "cameras/OrbitCam.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace ct;

namespace {

class Cameras : public test::EngineFixture {
protected:
    // The step length is fixed because several expected values, such as the momentum loss, depend
    // on a sixtieth of a second.
    void step() { engine->frame(1.0 / 60.0); }
};

// A missing target is accepted quietly here, unlike in MyLookAt, which logs an error for it.
TEST_F(Cameras, OrbitWithoutTargetStaysPut) {
    loadScene(
        R"({"objects":[{"name":"Cam","position":[1,2,3],"components":[{"type":"OrbitCam"}]}]})");
    engine->runFrames(5);
    EXPECT_EQ(obj("/Cam").transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(Cameras, OrbitSitsBehindTheTargetAtItsDistanceAndClampsPitch) {
    loadScene(R"({"objects":[{"name":"T","position":[10,0,0]},
      {"name":"Cam","components":[{"type":"OrbitCam","target":"/T","distance":4}]}]})");
    step();
    glm::vec3 p = obj("/Cam").transform().position();
    // With no yaw or pitch yet, behind means along -z: the target's x of 10 is kept and z is 0 -
    // 4.
    EXPECT_NEAR(p.x, 10.0f, 1e-4);
    EXPECT_NEAR(p.z, -4.0f, 1e-4);
    auto& orbit = *obj("/Cam").getComponent<OrbitCam>();
    orbit.velocityY = -500.0f;  // dragging down hard raises the pitch
    step();
    EXPECT_FLOAT_EQ(orbit.rotationXAxis, 80.0f);
    // Overwrites whatever momentum is left, so the pitch is driven from the upper limit to the
    // lower one.
    orbit.velocityY = 500.0f;
    step();
    EXPECT_FLOAT_EQ(orbit.rotationXAxis, -20.0f);
}

TEST_F(Cameras, OrbitMomentumFallsByAThirtiethEachFrameAtSixtyFps) {
    loadScene(
        R"({"objects":[{"name":"T"},{"name":"Cam","components":[{"type":"OrbitCam","target":"/T"}]}]})");
    step();
    auto& orbit = *obj("/Cam").getComponent<OrbitCam>();
    orbit.velocityX = 3.0f;
    float yaw = orbit.rotationYAxis;
    step();
    // The yaw gains the full 3.0 before the velocity decays to 2.9; decaying first would turn it
    // by 2.9 only.
    EXPECT_NEAR(orbit.rotationYAxis - yaw, 3.0f, 1e-4);
    EXPECT_NEAR(orbit.velocityX, 3.0f * (1.0f - 1.0f / 30.0f), 1e-4);
}

TEST_F(Cameras, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float in, min, max, out;
    };
    // One full turn at most is added or taken away: -370 becomes -10, but -730 becomes -370 and
    // stays there, being within -400 to 400. The cases of 100 and -30 need no turn and are simply
    // clamped.
    for (Case c : {Case{-370, -400, 400, -10}, Case{370, -400, 400, 10}, Case{100, -20, 80, 80},
                   Case{-30, -20, 80, -20}, Case{-730, -400, 400, -370}})
        EXPECT_FLOAT_EQ(OrbitCam::ClampAngle(c.in, c.min, c.max), c.out) << c.in;
}

TEST_F(Cameras, FreeCameraScrollsUpAndForwardAlongWorldAxes) {
    // The camera is yawed by 90 degrees so that its own forward points along x. Movement in z with
    // none in x therefore proves that world axes are used.
    loadScene(
        R"({"objects":[{"name":"Cam","rotation":[0,90,0],"components":[{"type":"CameraMovement"}]}]})");
    step();
    Input::get().scroll(10.0f);  // one unit on the axis
    step();
    glm::vec3 p = obj("/Cam").transform().position();
    EXPECT_NEAR(p.y, 2.0f, 1e-4);
    EXPECT_NEAR(p.z, 2.0f, 1e-4);
    EXPECT_NEAR(p.x, 0.0f, 1e-4);
}

TEST_F(Cameras, FreeCameraTurnsOnlyWhileTheButtonIsHeldAndClampsVerticalLook) {
    loadScene(R"({"objects":[{"name":"Cam","components":[{"type":"CameraMovement"}]}]})");
    auto& cam = *obj("/Cam").getComponent<CameraMovement>();
    Input& in = Input::get();
    // The axes stay held through both phases, so the button is the only thing that changes between
    // them.
    in.holdAxis("Mouse X", 1.0f);
    in.holdAxis("Mouse Y", 30.0f);
    engine->runFrames(3);
    EXPECT_FLOAT_EQ(cam.rotationX, 0.0f);
    in.pointerDown(0, 0, {10, 10});
    engine->runFrames(60);
    EXPECT_FLOAT_EQ(cam.rotationY, 45.0f);
    // In this component rotationX follows the Mouse X axis and rotationY is the limited vertical
    // look. The tolerance covers one frame's turn, about 1.7 degrees.
    EXPECT_NEAR(cam.rotationX, 100.0f, 2.0f);  // one second at 100 degrees per second, no limit
}

TEST_F(Cameras, LookAtFacesTheTargetAndAMissingTargetIsAnErrorLine) {
    // The target lies behind the arrow's starting direction, so facing it needs a half turn from
    // +z to -z.
    loadScene(R"({"objects":[{"name":"T","position":[0,0,-5]},
      {"name":"Arrow","components":[{"type":"MyLookAt","target":"/T"}]},
      {"name":"Lost","components":[{"type":"MyLookAt"}]}]})");
    step();
    glm::vec3 f = obj("/Arrow").transform().forward();
    EXPECT_NEAR(f.z, -1.0f, 1e-4);
    EXPECT_TRUE(engine->log().contains("MyLookAt.target is not set"));
}

}  // namespace

namespace {

TEST_F(Cameras, FollowerRidesAboveItsTargetAndOverWhatAHiddenTargetRidesIn) {
    loadScene(R"({"objects":[{"name":"Car","position":[20,0,0]},
      {"name":"Hero","position":[1,0,2]},
      {"name":"Arrow","components":[{"type":"FollowTarget","target":"/Hero","offset":[0,2.5,0]},
                                    {"type":"MyLookAt","target":"/Car"}]}]})");
    GameObject& hero = obj("/Hero");
    GameObject& car = obj("/Car");
    GameObject& arrow = obj("/Arrow");
    step();
    EXPECT_EQ(arrow.transform().position(), glm::vec3(1, 2.5f, 2));
    hero.transform().setPosition({4, 0, 2});
    step();
    EXPECT_EQ(arrow.transform().position(), glm::vec3(4, 2.5f, 2));
    // From (4, 2.5, 2) to the car at (20, 0, 0) the direction is (16, -2.5, -2), which gives an x
    // of about 0.98 once normalised.
    EXPECT_GT(arrow.transform().forward().x, 0.9f) << "aimed from where it now is";
    // Into the car: hidden at his offset beside it, the arrow goes over the car.
    hero.setParent(&car);
    // Being inactive under a parent is what moves the arrow over to that parent; the offset is
    // then added to the car's position.
    hero.setActive(false);
    car.transform().setPosition({30, 0, 0});
    step();
    EXPECT_EQ(arrow.transform().position(), glm::vec3(30, 2.5f, 0));
    // Out again, beside the car: back over him.
    hero.setParent(nullptr);
    hero.setActive(true);
    step();
    // Compared with the hero's current position, not fixed numbers, because the ride may have
    // carried him along.
    EXPECT_EQ(arrow.transform().position(), hero.transform().position() + glm::vec3(0, 2.5f, 0));
    EXPECT_EQ(errorCount(), 0u);
}

}  // namespace
