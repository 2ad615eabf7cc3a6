/*
 * Enters the joint into the physics world on enable, unless it has broken, and takes it out on
 * disable or destruction.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct {

// Defined here because the unique_ptr members need the complete Bullet types to delete them.
Joint::Detail::Detail() = default;
Joint::Detail::~Detail() = default;

Joint::~Joint() {
    if (detail_.world) detail_.world->removeJoint(*this);
}

float Joint::currentForce() const {
    if (!detail_.feedback || !detail_.constraint) return 0.0f;
    return detail_.feedback->m_appliedForceBodyA.length();
}

void Joint::onEnable() {
    if (!broken_) PhysicsWorld::get().addJoint(*this);
}

void Joint::onDisable() {
    if (detail_.world) detail_.world->removeJoint(*this);
}

void Joint::onDestroy() {
    if (detail_.world) detail_.world->removeJoint(*this);
}

}  // namespace ct
