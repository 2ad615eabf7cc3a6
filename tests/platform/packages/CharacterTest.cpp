#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/packages/AIWalker.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/packages/ThirdPersonController.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class CharacterTest : public test::EngineFixture {
protected:
    void run(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine->frame(0.02);
    }
};

const char* kStreet = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "P1", "position": [0, 0, 4]}, {"name": "P2", "position": [4, 0, 4]},
    {"name": "Walker", "components": [
        {"type": "ThirdPersonController", "useInput": false, "runSpeed": 5},
        {"type": "AIWalker", "targets": ["/P1", "/P2"], "pace": 0.4, "arriveDistance": 0.3}]}]})";

TEST_F(CharacterTest, WalkerGoesFromTargetToTargetAndStopsWhenSwitchedOff) {
    loadScene(kStreet);
    GameObject& w = obj("/Walker");
    // The player's stick does not move a person led by the AI.
    Input::get().holdAxis("Horizontal", -1);
    run(1.0);
    EXPECT_NEAR(w.transform().position().z, 1.6f, 0.1f);  // 0.4 of full stick walks at 1.6 m/s
    EXPECT_NEAR(w.transform().position().x, 0.0f, 0.01f);
    run(2.0);
    EXPECT_GT(w.transform().position().x, 0.5f);  // reached P1, on to P2
    run(3.0);
    // Looped back towards P1.
    EXPECT_EQ(w.getComponent<AIWalker>()->currentTarget(), &obj("/P1"));
    w.getComponent<AIWalker>()->setEnabled(false);
    const glm::vec3 at = w.transform().position();
    run(1.0);
    EXPECT_LT(glm::distance(at, w.transform().position()), 1e-4f);
}

TEST_F(CharacterTest, WalkerOnTheNavigationMeshGoesRoundWalls) {
    loadScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [2, 4, 16]}]},
        {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
        {"name": "Far", "position": [10, 0, 0]},
        {"name": "Walker", "position": [-10, 0, 0], "components": [
            {"type": "NavMeshAgent", "speed": 6, "acceleration": 20, "angularSpeed": 720},
            {"type": "AIWalker", "targets": ["/Far"], "loop": false, "arriveDistance": 0.5}]}]})");
    float widest = 0.0f;
    for (int i = 0; i < 50 * 12; ++i) {
        engine->frame(0.02);
        widest = std::max(widest, std::abs(obj("/Walker").transform().position().z));
    }
    EXPECT_LT(glm::distance(obj("/Walker").transform().position(), glm::vec3(10, 0, 0)), 1.0f);
    EXPECT_GT(widest, 7.5f);  // round the end of the 16 m wall
    EXPECT_EQ(obj("/Walker").getComponent<AIWalker>()->currentTarget(), nullptr);
}

TEST_F(CharacterTest, ThirdPersonCameraOrbitsBehindTheHeroByTheLookAxes) {
    loadScene(R"({"objects": [
        {"name": "Hero", "position": [0, 0, 0]},
        {"name": "Cam", "components": [{"type": "ThirdPersonCamera", "target": "/Hero", "distance": 4,
                                        "height": 1.5, "rightOffset": 0, "sensitivity": 10}]}]})");
    ThirdPersonCamera& cam = *obj("/Cam").getComponent<ThirdPersonCamera>();
    Input& in = Input::get();
    engine->frame(0.02);
    Transform& t = obj("/Cam").transform();
    EXPECT_LT(t.position().z, -3.5f);
    EXPECT_GT(t.position().y, 1.5f);  // pitched down a little, so a little higher
    EXPECT_GT(glm::dot(t.forward(), glm::vec3(0, 0, 1)), 0.9f);
    // The cursor moving on its way to a button turns nothing.
    in.holdAxis("Mouse X", 9.0f);
    engine->frame(0.02);
    EXPECT_NEAR(cam.yaw(), 0.0f, 1e-3);
    // Dragging to the right with the right button held turns the view round to the right.
    in.pointerDown(1, 1, {10, 10});
    engine->frame(0.02);
    in.holdAxis("Mouse X", 0.0f);
    in.pointerUp(1, {10, 10});
    engine->frame(0.02);
    EXPECT_NEAR(cam.yaw(), 90.0f, 1e-3);
    EXPECT_LT(t.position().x, -3.5f);
    EXPECT_GT(t.forward().x, 0.9f);
    // The hero turning leaves the view where it is (holding left walks him left, not round).
    obj("/Hero").transform().setRotation(math::angleAxis(-90.0f, {0, 1, 0}));
    engine->frame(0.02);
    EXPECT_NEAR(cam.yaw(), 90.0f, 1e-3);
    // A pad's look stick turns it at its rate, button or not.
    in.holdAxis("Look X", -1.0f);
    engine->frame(0.1);
    in.holdAxis("Look X", 0.0f);
    engine->frame(0.02);
    EXPECT_NEAR(cam.yaw(), 90.0f - cam.stickSpeed * 0.1f, 0.5f);
    // Pitch stays within its limits however far the drag goes.
    in.pointerDown(1, 1, {10, 10});
    in.holdAxis("Mouse Y", -100.0f);
    engine->frame(0.02);
    EXPECT_FLOAT_EQ(cam.pitch(), cam.maxPitch);
    // Switched off and on again (back from a car), it starts behind the hero.
    obj("/Cam").setActive(false);
    obj("/Cam").setActive(true);
    in.holdAxis("Mouse Y", 0.0f);
    engine->frame(0.02);
    EXPECT_NEAR(cam.yaw(), -90.0f, 1e-3);
    EXPECT_FLOAT_EQ(cam.pitch(), cam.startPitch);
    EXPECT_GT(t.position().x, 3.0f);
}

TEST_F(CharacterTest, ThirdPersonCameraDoesNotLookThroughWalls) {
    loadScene(R"({"objects": [
        {"name": "Hero", "position": [0, 0, 0]},
        {"name": "Wall", "position": [0, 1.5, -2], "components": [{"type": "BoxCollider", "size": [10, 5, 0.2]}]},
        {"name": "Cam", "components": [{"type": "ThirdPersonCamera", "target": "/Hero", "distance": 4,
                                        "rightOffset": 0}]}]})");
    engine->frame(0.02);
    engine->frame(0.02);
    EXPECT_GT(obj("/Cam").transform().position().z, -1.9f);
}

}  // namespace
}  // namespace ct
