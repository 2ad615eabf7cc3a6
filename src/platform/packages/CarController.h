#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Rigidbody;

// A drivable car on the Rigidbody of its object: four ray-cast wheels with
// springs, tyre grip, rear-wheel drive, brakes on all four and front-wheel
// steering, read from the input axes while `canControl` is set.
//
// The wheel follows the stick over `steerTime` (a tap turns it a little, a
// held key all the way), and the lock narrows with speed so that a full turn
// asks the tyres for `cornering` of their grip: the same input gives a
// turn of about the same feel at any speed, and the car neither spins nor
// ploughs on. Backing up, the car turns as a real one does: its tail goes the
// way the wheel points.
//
// Switching the component off leaves the body to whatever moves it (traffic
// cars are kinematic and follow their path). With the component on but
// `canControl` clear the car keeps its wheels and brakes to a stand.
class CarController : public Component {
public:
    static void reflect(TypeBuilder<CarController>& t);

    void awake() override;
    void fixedUpdate() override;

    // Forward speed in km/h (negative when reversing).
    float currentSpeed() const;
    int groundedWheels() const { return grounded_; }
    float steerAngle() const { return steer_; }
    void setTopSpeed(float kmh) { topSpeed = kmh; }

    // Fields.
    bool canControl = false;
    float topSpeed = 80.0f;       // km/h
    float reverseSpeed = 25.0f;   // km/h
    float motorForce = 6000.0f;   // N, shared by the driven wheels
    float brakeForce = 9000.0f;   // N, shared by all wheels
    float maxSteerAngle = 30.0f;  // degrees, at walking pace
    float steerTime = 0.25f;      // s for the wheel to go from straight to full lock
    float cornering = 0.9f;       // share of the tyres' grip a full turn uses
    float grip = 1.2f;            // tyre friction coefficient
    float wheelRadius = 0.35f;
    float suspensionLength = 0.4f;
    float wheelBase = 2.6f;
    float trackWidth = 1.6f;
    float mountHeight = 0.3f;  // local height of the wheel mounts
    std::vector<Ref<GameObject>>
        wheels;  // optional visuals: front left, front right, rear left, rear right
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    std::string brakeKey = "space";

private:
    struct Wheel {
        glm::vec3 mount{0.0f};  // local
        bool front = false;
        float compression = 0.0f;
        float spin = 0.0f;  // degrees
        glm::vec3 restLocal{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
    };
    void layoutWheels();
    bool castDown(const glm::vec3& from, const glm::vec3& dir, float length, float& distance,
                  glm::vec3& normal) const;
    void updateVisuals(Wheel& w, size_t index, float hitDistance, bool hit, float dt);

    std::vector<Wheel> wheels_;
    Rigidbody* body_ = nullptr;
    // The lock at this forward speed (m/s, negative backing), in degrees.
    float lockAt(float speed) const;

    float steerPos_ = 0.0f;  // where the wheel is, -1 (full left) to 1 (full right)
    float steer_ = 0.0f;     // degrees the front wheels are turned
    int grounded_ = 0;
    bool warned_ = false;
};

}  // namespace ct
