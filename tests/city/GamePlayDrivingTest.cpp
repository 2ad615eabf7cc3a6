#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mission/GamePlayFixture.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/KeyShortcuts.h"

namespace ct {
namespace {

// A traffic car of the real scene, taken with E and driven by the keys'
// axes on the open ground west of the city, where nothing is in the way.
class GamePlayDrivingTest : public test::GamePlayFixture {
protected:
    void SetUp() override {
        GamePlayFixture::SetUp();
        engine->prefs().setInt(GameConstants::tutorial, 1);  // seen the controls page
        start(2);
        press(kObjOk);
        engine->runSeconds(3.0);  // the HUD is back after the box
        GameObject& car = obj("/Traffic/Car1");
        gpm().player->transform().setPosition(car.transform().position() +
                                              car.transform().right() * 2.2f);
        engine->runSeconds(0.1);
        ASSERT_TRUE(KeyShortcuts::press("e")) << "the car button is up beside the car";
        engine->runSeconds(2.1);
        ASSERT_EQ(car.tag(), "Player");
        car_ = &car;
    }
    void TearDown() override {
        Input::get().releaseAxis("Vertical");
        Input::get().releaseAxis("Horizontal");
        GamePlayFixture::TearDown();
    }

    // Back on the open ground, standing, facing north.
    void placeCar() {
        hold("Vertical", 0);
        hold("Horizontal", 0);
        car_->transform().setPosition({-525, 0.3f, -450});
        car_->transform().setEulerAngles({0, 0, 0});
        auto* rb = car_->getComponent<Rigidbody>();
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
        engine->runSeconds(1.0);
    }
    void hold(const char* axis, float v) { Input::get().holdAxis(axis, v); }
    float speedKmh() { return car_->getComponent<CarController>()->currentSpeed(); }
    float heading() {
        const glm::vec3 f = car_->transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // Runs `s` seconds and adds up how far the car turned (degrees, positive
    // towards its right), frame by frame so that no wrap is lost.
    float turnOver(double s, float* fastest = nullptr) {
        float total = 0.0f, was = heading();
        for (double t = 0; t < s; t += Engine::kFixedStep) {
            engine->frame(Engine::kFixedStep);
            float now = heading(), d = now - was;
            if (d > 180) d -= 360;
            if (d < -180) d += 360;
            total += d;
            if (fastest) *fastest = std::max(*fastest, std::abs(d) / float(Engine::kFixedStep));
            was = now;
        }
        return total;
    }

    GameObject* car_ = nullptr;
};

// The same key held for the same time turns the car by a moderate angle at
// any speed, a tap by a little, half the stick by about half; the turn
// never grows into a spin.
TEST_F(GamePlayDrivingTest, ASteerTurnsTheCarInProportionToTheInput) {
    struct Case {
        float runUp;     // s of full throttle before the steer
        float steer;     // the stick, -1 full left to 1 full right
        float steerFor;  // s it is held
        float lo, hi;    // degrees turned to the right, from the steer until 0.5 s after
    } cases[] = {
        {0.3f, -1, 1.0f, -55, -32},     // from walking pace
        {0.7f, -1, 1.0f, -70, -45},     // town pace
        {1.5f, -1, 1.0f, -64, -38},     // 30 km/h
        {1.5f, 1, 1.0f, 38, 64},        // the other way, alike
        {2.5f, -1, 1.0f, -46, -26},     // 50 km/h
        {4.0f, -1, 1.0f, -33, -17},     // near top speed: still a turn
        {1.5f, -0.5f, 1.0f, -36, -20},  // half the stick, about half the turn
        {1.5f, -1, 0.15f, -8, -1},      // a tap: the wheel had no time to go far
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run-up " << c.runUp << " s, steer " << c.steer
                                        << " for " << c.steerFor << " s");
        placeCar();
        hold("Vertical", 1);
        engine->runSeconds(c.runUp);
        const float before = speedKmh();
        hold("Horizontal", c.steer);
        float fastest = 0.0f;
        float turned = turnOver(c.steerFor, &fastest);
        hold("Horizontal", 0);
        turned += turnOver(0.5);
        EXPECT_GE(turned, c.lo) << "at " << before << " km/h";
        EXPECT_LE(turned, c.hi) << "at " << before << " km/h";
        EXPECT_LT(fastest, 90.0f) << "degrees per second";
        EXPECT_GT(car_->transform().up().y, 0.95f) << "it stays on its wheels";
    }
}

// Backing up with the wheel turned swings the car round, its tail going the
// way the wheel points, as a real car does, without spinning it.
TEST_F(GamePlayDrivingTest, ReversingWithTheWheelTurnedTurnsTheCar) {
    for (float steer : {-1.0f, 1.0f}) {
        SCOPED_TRACE(steer);
        placeCar();
        const glm::vec3 start = car_->transform().position();
        const glm::vec3 right = car_->transform().right();
        hold("Vertical", -1);
        engine->runSeconds(1.5);  // backing at full pace
        hold("Horizontal", steer);
        float fastest = 0.0f;
        const float turned = turnOver(1.5, &fastest);
        hold("Horizontal", 0);
        EXPECT_LT(speedKmh(), -10.0f) << "it is backing";
        // The nose swings away from the wheel's side as the tail goes to it.
        EXPECT_GT(-steer * turned, 40.0f);
        EXPECT_LT(-steer * turned, 90.0f);
        EXPECT_LT(fastest, 70.0f) << "degrees per second (it spun before)";
        const float tail = glm::dot(car_->transform().position() - start, right);
        EXPECT_GT(steer * tail, 1.0f) << "the tail went the way the wheel points";
    }
}

}  // namespace
}  // namespace ct
