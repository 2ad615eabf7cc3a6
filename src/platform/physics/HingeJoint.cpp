/*
 * Builds a Bullet hinge by taking the anchor and axis to world space, then into each body's own
 * space.
 */
#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Transform.h"

namespace ct {

void HingeJoint::reflect(TypeBuilder<HingeJoint>& t) {
    reflectBase(t);
    t.field("axis", &HingeJoint::axis)
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle);
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const glm::vec3& worldAnchor) const {
    // An axis too short to normalize falls back to X.
    glm::vec3 ax = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 wa = transform().rotation() * ax;
    btVector3 p(worldAnchor.x, worldAnchor.y, worldAnchor.z), w(wa.x, wa.y, wa.z);
    btTransform ia = a.getWorldTransform().inverse();
    // The pivot is a point and takes the whole transform; the axis is a direction, so only the
    // rotation applies.
    btVector3 pivotA = ia * p, axisA = ia.getBasis() * w;
    std::unique_ptr<btHingeConstraint> h;
    if (b) {
        btTransform ib = b->getWorldTransform().inverse();
        h = std::make_unique<btHingeConstraint>(a, *b, pivotA, ib * p, axisA, ib.getBasis() * w);
    } else {
        // With no second body, Bullet hinges the body to the world where it now stands.
        h = std::make_unique<btHingeConstraint>(a, pivotA, axisA);
    }
    if (useLimits) h->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    return h;
}

}  // namespace ct
