/*
 * Turns joints into Bullet constraints and takes them out again. Adding a joint only marks it
 * pending; buildPending makes the constraint before a step once the bodies it needs are in the
 * world, and takeBroken afterwards lists those Bullet has switched off. The set holds plain
 * pointers, while the constraint and its feedback belong to the joint's detail, so a joint must be
 * removed before it dies.
 */
#include "platform/physics/JointSet.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BodySync.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

void JointSet::add(Joint& j) {
    j.detail().pending = true;
    // Built at the next step, so fields set right after adding the joint count.
    joints_.push_back(&j);
}

void JointSet::remove(Joint& j) {
    dropConstraint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
    j.detail().a = j.detail().b = nullptr;
}

void JointSet::bodyAdded() {
    for (Joint* j : joints_) j->detail().pending = j->detail().pending || !j->detail().constraint;
}

void JointSet::dropConstraint(Joint& j) {
    auto& jd = j.detail();
    if (jd.constraint) {
        // The world keeps a plain pointer to the constraint, so it must let go before the reset
        // frees it.
        world_.removeConstraint(jd.constraint.get());
        jd.constraint.reset();
    }
    jd.pending = true;
}

// Compares the bodies the constraint was built with, since connectedBody may have been changed
// after that.
void JointSet::dropJointsOf(Rigidbody& rb) {
    for (Joint* j : joints_)
        if (j->detail().constraint && (j->detail().a == &rb || j->detail().b == &rb))
            dropConstraint(*j);
}

void JointSet::buildPending(float dt) {
    for (Joint* j : joints_) {
        auto& jd = j->detail();
        // Bullet's threshold is an impulse, so the force is multiplied by the step: 600 N over
        // 0.02 s gives 12.
        if (jd.constraint) {
            // Scripts may change the break force at any time.
            float limit =
                std::isfinite(j->breakForce) ? std::max(0.0f, j->breakForce) * dt : SIMD_INFINITY;
            jd.constraint->setBreakingImpulseThreshold(limit);
        }
        if (!jd.pending || j->broken()) continue;
        Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        // A joint whose other body is gone holds nothing (it does not fall back to the world).
        if (j->connectedBody.isSet() && !b) continue;
        // Still pending, so the next step tries again.
        if (!a || !a->inWorld() || (b && !b->inWorld()) || a == b) continue;
        bodies_.applySettings(*a, true);
        if (b) bodies_.applySettings(*b, true);
        glm::vec3 anchor = j->transform().transformPoint(j->anchor);
        jd.constraint =
            j->makeConstraint(*a->detail().body, b ? b->detail().body.get() : nullptr, anchor);
        if (!jd.feedback) jd.feedback = std::make_unique<btJointFeedback>();
        jd.constraint->setJointFeedback(jd.feedback.get());
        jd.constraint->enableFeedback(true);
        if (std::isfinite(j->breakForce))
            jd.constraint->setBreakingImpulseThreshold(std::max(0.0f, j->breakForce) * dt);
        // Bullet's flag turns collisions between the linked bodies off, hence the negation.
        world_.addConstraint(jd.constraint.get(), !j->enableCollision);
        jd.a = a;
        jd.b = b;
        jd.pending = false;
    }
}

std::vector<std::pair<Ref<Joint>, float>> JointSet::takeBroken(float dt) {
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (Joint* j : joints_) {
        auto& jd = j->detail();
        if (jd.constraint && !jd.constraint->isEnabled()) {
            float f = jd.feedback ? jd.feedback->m_appliedForceBodyA.length() : 0.0f;
            // The impulse over the step gives a force again, and the result is never below the
            // break force.
            f = std::max({f, std::abs(jd.constraint->getAppliedImpulse()) / dt, j->breakForce});
            broken.push_back({Ref<Joint>(j), f});
        }
    }
    return broken;
}

}  // namespace ct
