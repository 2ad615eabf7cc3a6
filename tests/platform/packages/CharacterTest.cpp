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
        for (long i = 0, n = std::lround(s * 50); i < n; ++i) engine->frame(0.02);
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

// A hero who moves his own transform among a parked car (a kinematic body
// whose box stands 0.3 to 0.9 m above the road), a person, a wall, a kerb
// and a block too high to step onto.
const char* kYard = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Car", "position": [0, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "BoxCollider", "size": [1.8, 0.6, 4.2], "center": [0, 0.6, 0]},
        {"type": "BoxCollider", "isTrigger": true, "size": [5, 3, 9], "center": [0, 1.5, 0]}]},
    {"name": "Person", "position": [10, 0, 0], "components": [
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}]},
    {"name": "Wall", "position": [-10, 2, 0], "components": [{"type": "BoxCollider", "size": [0.4, 4, 40]}]},
    {"name": "Kerb", "position": [0, 0.1, 20], "components": [{"type": "BoxCollider", "size": [10, 0.2, 4]}]},
    {"name": "Block", "position": [0, 0.3, -20], "components": [{"type": "BoxCollider", "size": [10, 0.6, 4]}]},
    {"name": "Hero", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
        {"type": "ThirdPersonController", "useInput": false, "runSpeed": 5}],
     "children": [{"name": "Fist", "position": [0, 1.2, 0.5], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]}]})";

// How far the hero's body (0.35 in radius) reaches into the car's box or
// the person's body, seen from above; 0 or below when apart.
float sunkIntoCar(glm::vec3 p) {
    const float dx = std::max(std::abs(p.x) - 0.9f, 0.0f),
                dz = std::max(std::abs(p.z) - 2.1f, 0.0f);
    return 0.35f - std::sqrt(dx * dx + dz * dz);
}
float sunkIntoPerson(glm::vec3 p) {
    return 0.7f - glm::distance(glm::vec2(p.x, p.z), glm::vec2(10, 0));
}

TEST_F(CharacterTest, HeroOnFootIsStoppedByCarsPeopleAndWallsAndSlidesAlongThem) {
    struct Case {
        const char* what;
        glm::vec3 start, stick;
        float seconds;
        glm::vec3 end;  // where he stands at the end
        float slack;    // along his way, where going round costs him a little
    } cases[] = {
        {"straight at the car's side", {-3, 0, 0}, {1, 0, 0}, 2, {-1.27f, 0, 0}, 0.05f},
        {"past the car's corner, round it", {1.1f, 0, -5}, {0, 0, 1}, 2, {1.25f, 0, 5}, 0.3f},
        {"at the person, off his middle, round him",
         {9.5f, 0, -4},
         {0, 0, 1},
         2,
         {9.3f, 0, 6},
         0.3f},
        {"aslant at the wall, along it", {-8, 0, 0}, {-0.6f, 0, 0.8f}, 2, {-9.43f, 0, 8}, 0.05f},
        {"up a kerb", {0, 0, 15}, {0, 0, 1}, 1, {0, 0.2f, 20}, 0.05f},
        // His body's round foot meets the block's top edge a little short of its face.
        {"stopped by a block above a step", {0, 0, -15}, {0, 0, -1}, 2, {0, 0, -17.69f}, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScene(kYard);
        Transform& hero = obj("/Hero").transform();
        hero.setPosition(c.start);
        auto& tpc = *obj("/Hero").getComponent<ThirdPersonController>();
        tpc.move(c.stick);
        float deepest = 0.0f;
        for (int i = 0; i < int(c.seconds * 50); ++i) {
            engine->frame(0.02);
            deepest =
                std::max({deepest, sunkIntoCar(hero.position()), sunkIntoPerson(hero.position())});
        }
        EXPECT_LT(deepest, 0.01f);
        EXPECT_NEAR(hero.position().x, c.end.x, 0.05f);
        EXPECT_NEAR(hero.position().y, c.end.y, 0.05f);
        EXPECT_NEAR(hero.position().z, c.end.z, c.slack);
    }
}

TEST_F(CharacterTest, HeroStepsOutOfWhatMovesIntoHimAndNeverStaysStuck) {
    loadScene(kYard);
    Transform& hero = obj("/Hero").transform();
    auto& tpc = *obj("/Hero").getComponent<ThirdPersonController>();
    // Someone walks into him while he stands: he gives way.
    hero.setPosition({9.5f, 0, 0});
    engine->frame(0.02);
    EXPECT_LT(sunkIntoPerson(hero.position()), 0.01f);
    EXPECT_NEAR(hero.position().z, 0.0f, 0.01f);
    // The car rolls onto his toes: he is out of its side again.
    hero.setPosition({-1.1f, 0, 0});
    engine->frame(0.02);
    EXPECT_LT(sunkIntoCar(hero.position()), 0.01f);
    EXPECT_NEAR(hero.position().x, -1.25f, 0.02f);
    // Left deep inside the car (its box lower than his hips), he walks out.
    hero.setPosition({0, 0, 0});
    tpc.move({0, 0, 1});
    for (int i = 0; i < 50; ++i) engine->frame(0.02);
    EXPECT_GT(hero.position().z, 4.0f);
}

}  // namespace
}  // namespace ct
