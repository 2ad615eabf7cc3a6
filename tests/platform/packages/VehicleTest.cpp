#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Flat ground and one car resting on its wheels, facing +Z.
const char* kTrack = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "tag": "Player", "position": [0, 0.6, 0], "components": [
        {"type": "Rigidbody", "mass": 1200},
        {"type": "BoxCollider", "size": [1.8, 0.6, 4.2], "center": [0, 0.6, 0]},
        {"type": "CarController", "canControl": true, "topSpeed": 60,
         "wheels": ["/Car/FL", "/Car/FR", "/Car/RL", "/Car/RR"]}],
     "children": [{"name": "FL", "position": [-0.8, 0.3, 1.3]}, {"name": "FR", "position": [0.8, 0.3, 1.3]},
                  {"name": "RL", "position": [-0.8, 0.3, -1.3]}, {"name": "RR", "position": [0.8, 0.3, -1.3]}]},
    {"name": "CarCam", "components": [{"type": "CarCamera", "distance": 6, "height": 2.5}]}]})";

class VehicleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(kTrack);
        settle();
    }
    void settle() { engine->runSeconds(1.5); }
    CarController& car() { return *obj("/Car").getComponent<CarController>(); }
    Transform& carT() { return obj("/Car").transform(); }
    void hold(const char* axis, float v) { Input::get().holdAxis(axis, v); }
    float yaw() {
        glm::vec3 f = carT().forward();
        return std::atan2(f.x, f.z) * 57.2958f;
    }
};

TEST_F(VehicleTest, RestsOnItsWheels) {
    EXPECT_EQ(car().groundedWheels(), 4);
    EXPECT_NEAR(car().currentSpeed(), 0.0f, 0.5f);
    // Held up by the springs, clear of the ground, level.
    EXPECT_GT(carT().position().y, 0.05f);
    EXPECT_LT(carT().position().y, 0.6f);
    EXPECT_NEAR(carT().up().y, 1.0f, 1e-2);
}

TEST_F(VehicleTest, AcceleratesWithThrottleUpToTopSpeed) {
    hold("Vertical", 1);
    engine->runSeconds(2.0);
    const float after2 = car().currentSpeed();
    EXPECT_GT(after2, 15.0f);
    EXPECT_GT(carT().position().z, 5.0f);
    engine->runSeconds(8.0);
    EXPECT_GT(car().currentSpeed(), after2);
    EXPECT_LE(car().currentSpeed(), 62.0f);
    EXPECT_NEAR(carT().position().x, 0.0f, 0.5f);  // straight on without steering
    // Throttle back: it brakes through zero and then reverses, slowly.
    hold("Vertical", -1);
    engine->runSeconds(10.0);
    EXPECT_LT(car().currentSpeed(), -5.0f);
    EXPECT_GE(car().currentSpeed(), -26.0f);
}

TEST_F(VehicleTest, SteersTheWayTheAxisSays) {
    hold("Vertical", 1);
    engine->runSeconds(2.0);
    hold("Horizontal", 1);
    engine->runSeconds(1.5);
    EXPECT_GT(yaw(), 15.0f);
    EXPECT_GT(carT().position().x, 0.5f);
    hold("Horizontal", -1);
    engine->runSeconds(3.0);
    EXPECT_LT(yaw(), 0.0f);
    EXPECT_NEAR(carT().up().y, 1.0f, 0.1);  // it does not roll over
}

TEST_F(VehicleTest, StopsWhenControlIsTakenAwayAndIgnoresInputWhenSwitchedOff) {
    hold("Vertical", 1);
    engine->runSeconds(3.0);
    ASSERT_GT(car().currentSpeed(), 20.0f);
    car().canControl = false;
    engine->runSeconds(3.0);
    EXPECT_NEAR(car().currentSpeed(), 0.0f, 0.5f);
    const glm::vec3 stood = carT().position();
    engine->runSeconds(2.0);
    EXPECT_LT(glm::distance(stood, carT().position()), 0.1f);

    // Switched off, the controller does nothing at all, whatever the input says.
    car().canControl = true;
    car().setEnabled(false);
    engine->runSeconds(2.0);
    EXPECT_LT(glm::distance(stood, carT().position()), 0.6f);
    EXPECT_NEAR(car().currentSpeed(), 0.0f, 0.5f);
}

TEST_F(VehicleTest, BrakeKeyStopsAMovingCar) {
    hold("Vertical", 1);
    engine->runSeconds(3.0);
    hold("Vertical", 0);
    Input::get().keyDown("space");
    engine->runSeconds(2.5);
    EXPECT_NEAR(car().currentSpeed(), 0.0f, 0.5f);
}

TEST_F(VehicleTest, KinematicCarIsLeftToWhatMovesIt) {
    obj("/Car").getComponent<Rigidbody>()->setKinematic(true);
    hold("Vertical", 1);
    const glm::vec3 p = carT().position();
    engine->runSeconds(1.0);
    EXPECT_LT(glm::distance(p, carT().position()), 1e-3f);
    EXPECT_EQ(car().groundedWheels(), 0);
}

// A car set down into the road or far away (a spawn, a teleport) settles on
// its wheels where it was put: it is neither thrown up nor carried off.
TEST_F(VehicleTest, CarPlacedIntoTheRoadSettlesWhereItWasPut) {
    struct Case {
        const char* what;
        glm::vec3 at;
        float yaw;
        int moves;  // placed this many times, a few steps apart
    } cases[] = {
        {"on the spot, 0.27 m into the road", {0, -0.27f, 0}, 0, 1},
        {"20 m on, at its resting height", {0, 0.25f, 20}, 0, 1},
        {"150 m away, 0.27 m into the road", {-150, -0.27f, -150}, 0, 1},
        {"150 m away, turned, on the road", {150, 0, -150}, 90, 1},
        {"wheels 0.6 m deep", {10, -0.6f, 10}, 0, 1},
        {"body half buried", {-10, -1.0f, 10}, 0, 1},
        {"placed again and again", {30, -0.27f, 30}, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScene(kTrack);
        settle();
        float highest = -1e9f;
        for (int i = 0; i < c.moves; ++i) {
            carT().setPosition(c.at);
            carT().setEulerAngles({0, c.yaw, 0});
            for (int k = 0; k < 5; ++k) {
                engine->frame(Engine::kFixedStep);
                highest = std::max(highest, carT().position().y);
            }
        }
        for (int k = 0; k < 100; ++k) {
            engine->frame(Engine::kFixedStep);
            highest = std::max(highest, carT().position().y);
        }
        // The road is at 0; the car rests 0.25 m above it on its springs.
        EXPECT_LT(highest, 0.8f) << "it leapt";
        EXPECT_NEAR(carT().position().y, 0.25f, 0.5f);
        EXPECT_LT(glm::distance(glm::vec2(carT().position().x, carT().position().z),
                                glm::vec2(c.at.x, c.at.z)),
                  1.0f);
        EXPECT_EQ(car().groundedWheels(), 4);
        EXPECT_NEAR(carT().up().y, 1.0f, 1e-2);
    }
}

TEST_F(VehicleTest, CarCameraFollowsTheCarItIsGiven) {
    CarCamera& cam = *obj("/CarCam").getComponent<CarCamera>();
    cam.setTarget(&obj("/Car"));
    engine->frame(1.0 / 60);
    const glm::vec3 behind = carT().position() + glm::vec3(0, 2.5f, -6.0f);
    EXPECT_LT(glm::distance(obj("/CarCam").transform().position(), behind), 0.1f);
    // It looks at the car.
    glm::vec3 toCar = glm::normalize(carT().position() + glm::vec3(0, 1, 0) -
                                     obj("/CarCam").transform().position());
    EXPECT_GT(glm::dot(toCar, obj("/CarCam").transform().forward()), 0.99f);

    hold("Vertical", 1);
    engine->runSeconds(4.0);
    // It keeps up behind the car at roughly its distance.
    const float d = glm::distance(obj("/CarCam").transform().position(), carT().position());
    EXPECT_GT(d, 4.0f);
    EXPECT_LT(d, 12.0f);
    EXPECT_LT(obj("/CarCam").transform().position().z, carT().position().z);

    // Settings changed by scripts apply from the next frame.
    cam.distance = 8.1f;
    cam.height = 5.5f;
    cam.setTarget(&obj("/Car"));
    engine->frame(1.0 / 60);
    EXPECT_NEAR(obj("/CarCam").transform().position().y - carT().position().y, 5.5f, 0.05f);
}

// How far a point lies outside the car's body box (the track's car).
float outsideTheBody(const Transform& car, const glm::vec3& p) {
    const glm::vec3 local = car.inverseTransformPoint(p) - glm::vec3(0, 0.6f, 0);
    const glm::vec3 half(0.9f, 0.3f, 2.1f);
    return glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f)));
}

TEST_F(VehicleTest, CarCameraKeepsOutOfAWallBehindTheCarAndOffItsRoof) {
    struct Case {
        float wallZ;     // the wall's near face, behind the car (its rear is at -2.1)
        float minClear;  // how far out of the body the camera must stay
    };
    for (const Case c : {Case{-3.0f, 1.0f}, Case{-2.4f, 1.5f}, Case{-2.15f, 1.5f}}) {
        SCOPED_TRACE(c.wallZ);
        std::string track = kTrack;
        track.replace(track.find('[') + 1, 0,
                      R"({"name": "Wall", "position": [0, 3, )" + std::to_string(c.wallZ - 0.2f) +
                          R"(], "components": [{"type": "BoxCollider", "size": [30, 6, 0.4]}]},)");
        loadScene(track);
        settle();
        CarCamera& cam = *obj("/CarCam").getComponent<CarCamera>();
        cam.setTarget(&obj("/Car"));
        for (int i = 0; i < 60; ++i) {
            engine->frame(1.0 / 60);
            const glm::vec3 p = obj("/CarCam").transform().position();
            ASSERT_GT(p.z, c.wallZ + cam.wallMargin - 0.05f) << "frame " << i << ": in the wall";
            ASSERT_GT(outsideTheBody(carT(), p), c.minClear)
                << "frame " << i << ": on the car, its roof filling the view";
        }
        // Still looking at the car.
        const glm::vec3 toCar = glm::normalize(carT().position() + glm::vec3(0, 1, 0) -
                                               obj("/CarCam").transform().position());
        EXPECT_GT(glm::dot(toCar, obj("/CarCam").transform().forward()), 0.99f);
    }
}

}  // namespace
}  // namespace ct
