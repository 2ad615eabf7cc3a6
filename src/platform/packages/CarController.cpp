#include "platform/packages/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kGravity = 9.81f;
// Wheel rays start this far above their mounts, inside the car's own body, so
// a car set down with its wheels in the road still finds the road under them.
constexpr float kProbeLift = 0.5f;
}  // namespace

void CarController::reflect(TypeBuilder<CarController>& t) {
    t.field("canControl", &CarController::canControl);
    t.field("topSpeed", &CarController::topSpeed);
    t.field("reverseSpeed", &CarController::reverseSpeed);
    t.field("motorForce", &CarController::motorForce);
    t.field("brakeForce", &CarController::brakeForce);
    t.field("maxSteerAngle", &CarController::maxSteerAngle);
    t.field("steerTime", &CarController::steerTime);
    t.field("cornering", &CarController::cornering);
    t.field("grip", &CarController::grip);
    t.field("wheelRadius", &CarController::wheelRadius);
    t.field("suspensionLength", &CarController::suspensionLength);
    t.field("wheelBase", &CarController::wheelBase);
    t.field("trackWidth", &CarController::trackWidth);
    t.field("mountHeight", &CarController::mountHeight);
    t.field("wheels", &CarController::wheels);
    t.field("throttleAxis", &CarController::throttleAxis);
    t.field("steerAxis", &CarController::steerAxis);
    t.field("brakeKey", &CarController::brakeKey);
    t.method("currentSpeed", &CarController::currentSpeed);
    t.method("setTopSpeed", &CarController::setTopSpeed);
}

void CarController::awake() { layoutWheels(); }

void CarController::layoutWheels() {
    wheels_.clear();
    const float x = trackWidth * 0.5f, z = wheelBase * 0.5f;
    const glm::vec3 mounts[4] = {
        {-x, mountHeight, z}, {x, mountHeight, z}, {-x, mountHeight, -z}, {x, mountHeight, -z}};
    for (int i = 0; i < 4; ++i) {
        Wheel w;
        w.front = i < 2;
        w.mount = mounts[i];
        if (i < static_cast<int>(wheels.size()))
            if (GameObject* v = wheels[i].get()) {
                // A visual wheel fixes where its mount is: straight above its rest pose.
                glm::vec3 local = transform().inverseTransformPoint(v->transform().position());
                w.mount = {local.x, std::max(local.y, mountHeight), local.z};
                w.restLocal = v->transform().localPosition();
                w.restRotation = v->transform().localRotation();
            }
        wheels_.push_back(w);
    }
}

float CarController::currentSpeed() const {
    const Rigidbody* rb = body_ ? body_ : getComponent<Rigidbody>();
    if (!rb) return 0.0f;
    return glm::dot(rb->velocity(), transform().forward()) * kMsToKmh;
}

float CarController::lockAt(float speed) const {
    // Kinematic turn: lateral acceleration = v^2 tan(lock) / wheel base.
    // Backing, the steered wheels trail and the car swings out easily: half
    // the allowance keeps it a turn.
    const float lateral = cornering * grip * kGravity * (speed < 0.0f ? 0.5f : 1.0f);
    const float v2 = speed * speed;
    if (v2 < 1e-3f) return maxSteerAngle;
    return std::min(maxSteerAngle, std::atan(wheelBase * lateral / v2) * math::kRad2Deg);
}

bool CarController::castDown(const glm::vec3& from, const glm::vec3& dir, float length,
                             float& distance, glm::vec3& normal) const {
    // The car's own colliders are stepped through: only the ground holds a wheel.
    glm::vec3 origin = from;
    float travelled = 0.0f;
    for (int i = 0; i < 4 && travelled < length; ++i) {
        RaycastHit hit;
        if (!Physics::raycast(origin, dir, hit, length - travelled, Physics::kAllLayers,
                              QueryTriggers::Ignore))
            return false;
        if (hit.rigidbody != body_) {
            distance = travelled + hit.distance;
            normal = hit.normal;
            return true;
        }
        travelled += hit.distance + 0.01f;
        origin = from + dir * travelled;
    }
    return false;
}

void CarController::fixedUpdate() {
    body_ = getComponent<Rigidbody>();
    if (!body_) {
        if (!warned_)
            logError("CarController on '" + objectPath(&gameObject()) + "' needs a Rigidbody");
        warned_ = true;
        return;
    }
    if (wheels_.size() != 4) layoutWheels();
    const float dt = engine().fixedDeltaTime();
    Rigidbody& rb = *body_;
    if (rb.isKinematic()) {
        grounded_ = 0;
        return;
    }

    float throttle = 0.0f, steerIn = 0.0f, brake = 0.0f;
    if (canControl) {
        Input& in = Input::get();
        if (in.hasAxis(throttleAxis)) throttle = std::clamp(in.getAxis(throttleAxis), -1.0f, 1.0f);
        if (in.hasAxis(steerAxis)) steerIn = std::clamp(in.getAxis(steerAxis), -1.0f, 1.0f);
        if (!brakeKey.empty() && in.getKey(brakeKey)) brake = 1.0f;
    } else {
        brake = 1.0f;  // nobody drives: the car brakes to a stand
    }
    Transform& t = transform();
    const glm::vec3 up = t.up(), fwd = t.forward();
    const float forwardSpeed = glm::dot(rb.velocity(), fwd);

    // Back to straight twice as fast as away from it, so a let-go key or a
    // turn the other way takes hold at once.
    const bool outwards = steerIn * steerPos_ >= 0.0f && std::abs(steerIn) > std::abs(steerPos_);
    const float travel = dt / std::max(steerTime, 1e-3f) * (outwards ? 1.0f : 2.0f);
    steerPos_ = math::moveTowards(steerPos_, steerIn, travel);
    steer_ = steerPos_ * lockAt(forwardSpeed);
    // Pushing against the way the car rolls brakes first, then reverses.
    if (throttle != 0.0f && forwardSpeed * throttle < -0.5f) {
        brake = std::max(brake, std::abs(throttle));
        throttle = 0.0f;
    }
    const float speedKmh = forwardSpeed * kMsToKmh;
    if (throttle > 0 && speedKmh >= topSpeed) throttle = 0.0f;
    if (throttle < 0 && -speedKmh >= reverseSpeed) throttle = 0.0f;

    const float wheelMass = rb.mass() / 4.0f;
    const float stiffness = wheelMass * kGravity / (suspensionLength * 0.5f);
    const float damping = 2.0f * std::sqrt(stiffness * wheelMass) * 0.6f;
    const float rayLength = suspensionLength + wheelRadius;
    struct Contact {
        bool hit = false;
        float dist =
            0.0f;  // from the mount down to the ground; negative when the mount is below it
        glm::vec3 normal{0, 1, 0};
    } contacts[4];
    float sunk = 0.0f;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Contact& c = contacts[i];
        const glm::vec3 probe = t.transformPoint(wheels_[i].mount) + up * kProbeLift;
        c.hit = castDown(probe, -up, rayLength + kProbeLift, c.dist, c.normal);
        c.dist -= kProbeLift;
        if (c.hit) sunk = std::max(sunk, -c.dist);
    }
    if (sunk > 0.0f && up.y > 0.5f) {
        // Placed into the ground (a spawn or a teleport onto the road): the car
        // is set on its wheels rather than left to springs and contacts, which
        // would throw it into the air. Only while roughly upright: a car on its
        // side is not pushed away from a wall.
        t.setPosition(t.position() + up * sunk);
        const glm::vec3 v = rb.velocity();
        rb.setVelocity(v - up * std::min(0.0f, glm::dot(v, up)));
        for (Contact& c : contacts) c.dist += sunk;
    }
    grounded_ = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        const glm::vec3 mount = t.transformPoint(w.mount);
        const float dist = std::max(0.0f, contacts[i].dist);  // the spring is fully home at most
        const glm::vec3 normal = contacts[i].normal;
        const bool hit = contacts[i].hit;
        updateVisuals(w, i, dist, hit, dt);
        if (!hit) {
            w.compression = 0.0f;
            continue;
        }
        ++grounded_;
        const float compression = rayLength - dist;
        const glm::vec3 pv = rb.pointVelocity(mount);
        const float load = std::max(0.0f, stiffness * compression - damping * glm::dot(pv, up));
        w.compression = compression;
        rb.addForceAtPosition(up * load, mount);

        // Tyre directions on the ground plane.
        glm::vec3 wf = w.front ? math::angleAxis(steer_, up) * fwd : fwd;
        wf = glm::normalize(wf - normal * glm::dot(wf, normal));
        const glm::vec3 wr = glm::normalize(glm::cross(normal, wf));
        const float maxGrip = grip * load;

        // Sideways: cancel the slide within a step, as far as grip allows.
        const float slip = glm::dot(pv, wr);
        const float lateral = std::clamp(-slip * wheelMass / dt, -maxGrip, maxGrip);
        float longitudinal = 0.0f;
        if (!w.front) longitudinal += throttle * motorForce * 0.5f;
        const float rolling = glm::dot(pv, wf);
        if (brake > 0) {
            const float stopping = std::abs(rolling) * wheelMass / dt;
            longitudinal -=
                (rolling > 0 ? 1.0f : -1.0f) * std::min(brake * brakeForce * 0.25f, stopping);
        } else if (throttle == 0.0f) {
            // Rolling resistance lets a car coast to a stop.
            longitudinal -= rolling * wheelMass * 0.15f;
        }
        longitudinal = std::clamp(longitudinal, -maxGrip, maxGrip);
        rb.addForceAtPosition(wr * lateral + wf * longitudinal, mount);
    }
}

void CarController::updateVisuals(Wheel& w, size_t index, float hitDistance, bool hit, float dt) {
    if (index >= wheels.size()) return;
    GameObject* v = wheels[index].get();
    if (!v) return;
    const float drop = hit ? hitDistance - wheelRadius : suspensionLength;
    glm::vec3 local = w.restLocal;
    // The visual sits where the ray found the ground, in the car's frame.
    glm::vec3 worldCentre = transform().transformPoint(w.mount - glm::vec3(0, drop, 0));
    if (GameObject* p = v->parent()) local = p->transform().inverseTransformPoint(worldCentre);
    v->transform().setLocalPosition(local);
    const float rolling = body_ ? glm::dot(body_->velocity(), transform().forward()) : 0.0f;
    w.spin = std::fmod(w.spin + rolling * dt / wheelRadius * math::kRad2Deg, 360.0f);
    glm::quat q = w.restRotation * math::angleAxis(w.spin, {1, 0, 0});
    if (w.front) q = math::angleAxis(steer_, {0, 1, 0}) * q;
    v->transform().setLocalRotation(q);
}

}  // namespace ct
