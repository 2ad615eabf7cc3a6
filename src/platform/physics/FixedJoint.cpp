/*
 * Builds a Bullet constraint from one unrotated world frame at the anchor, expressed in each
 * body's space, so the pose at creation is the one held.
 */
#include "platform/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>

namespace ct {

void FixedJoint::reflect(TypeBuilder<FixedJoint>& t) { reflectBase(t); }

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const glm::vec3& worldAnchor) const {
    btVector3 p(worldAnchor.x, worldAnchor.y, worldAnchor.z);
    btTransform world(btQuaternion::getIdentity(), p);
    btTransform inA = a.getWorldTransform().inverse() * world;
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    // Without a second body, Bullet's fixed body stands in and the world frame serves unchanged.
    btTransform inB = b ? b->getWorldTransform().inverse() * world : world;
    return std::make_unique<btFixedConstraint>(a, other, inA, inB);
}

}  // namespace ct
