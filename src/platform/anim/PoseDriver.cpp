/*
 * Turns an object's movement and its animator's bools into the pose of its MeshShape, late in the
 * frame. Stride and swing come from the distance covered since last_, while the other pose values
 * ease towards 0 or 1 as their flags switch.
 */
#include "platform/anim/PoseDriver.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshShape.h"

namespace ct {

void PoseDriver::reflect(TypeBuilder<PoseDriver>& t) {
    t.property("aimParameter", &PoseDriver::parameter<Aim>, &PoseDriver::setParameter<Aim>)
        .property("punchParameter", &PoseDriver::parameter<Punch>, &PoseDriver::setParameter<Punch>)
        .property("throwParameter", &PoseDriver::parameter<Throw>, &PoseDriver::setParameter<Throw>)
        .property("flinchParameter", &PoseDriver::parameter<Flinch>,
                  &PoseDriver::setParameter<Flinch>)
        .property("deadParameter", &PoseDriver::parameter<Dead>, &PoseDriver::setParameter<Dead>)
        .field("strideLength", &PoseDriver::strideLength)
        .field("runSpeed", &PoseDriver::runSpeed);
}

void PoseDriver::start() {
    // Without this baseline the first frame would count the way from the origin as distance
    // walked.
    last_ = transform().position();
    placed_ = true;
}

bool PoseDriver::flag(const Animator* a, Flag f) const {
    // An empty name switches its flag off, as the throw name is by default.
    if (!a || names_[f].empty()) return false;
    const AnimatorParameter* p = a->parameters.resolve(names_[f], slots_[f]);
    return p && p->kind == AnimatorParameter::Kind::Bool && p->b;
}

namespace {
// Eases `v` towards `target` at `rate` per second.
float ease(float v, float target, float rate, float dt) {
    // The cap keeps a long frame from overshooting: rate 10 with dt 0.2 gives 2, cut to 1, which
    // lands on the target.
    return v + (target - v) * std::min(1.0f, rate * dt);
}
}  // namespace

void PoseDriver::lateUpdate() {
    MeshShape* shape = shape_.get(gameObject());
    const float dt = engine().deltaTime();
    const glm::vec3 at = transform().position();
    const Animator* a = animator_.get(gameObject());
    if (!shape || dt <= 0) {
        // The position is followed even while time stands, so a move made meanwhile does not
        // become a burst of speed afterwards.
        last_ = at;
        // A death that stops the game (the hero's) still shows: the body goes
        // down on the real clock while game time stands.
        if (shape && flag(a, Dead))
            shape->pose.fall = ease(shape->pose.fall, 1.0f, 4.0f, engine().unscaledDeltaTime());
        return;
    }
    // Height is left out, so falling or riding a lift does not move the legs.
    const float moved = placed_ ? glm::length(glm::vec2(at.x - last_.x, at.z - last_.z)) : 0.0f;
    last_ = at;
    placed_ = true;
    MeshShape::Pose& p = shape->pose;
    const bool dead = flag(a, Dead);
    const float speed = dead ? 0.0f : moved / dt;
    // One strideLength advances the phase by pi, so at 1.4 a full cycle takes 2.8 metres; fmod
    // keeps the phase from growing without end.
    p.stride = std::fmod(p.stride + moved / strideLength * glm::pi<float>(), glm::two_pi<float>());
    p.swing = ease(p.swing, std::clamp(speed / runSpeed, 0.0f, 1.0f), 8.0f, dt);
    p.aim = ease(p.aim, !dead && flag(a, Aim) ? 1.0f : 0.0f, 10.0f, dt);
    const bool armOut = flag(a, Punch) || flag(a, Throw);
    p.punch = ease(p.punch, !dead && armOut ? 1.0f : 0.0f, 25.0f, dt);
    p.flinch = ease(p.flinch, flag(a, Flinch) ? 1.0f : 0.0f, 14.0f, dt);
    p.fall = ease(p.fall, dead ? 1.0f : 0.0f, 4.0f, dt);
}

}  // namespace ct
