#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace ct {

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->isInWorld()) bodies_.push_back(body);  // Bullet leaves out a body without a shape
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    bodies_.push_back(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    auto it = std::find(bodies_.begin(), bodies_.end(), body);
    if (it != bodies_.end()) bodies_.erase(it);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == btScalar(0)) return;
    for (btRigidBody* body : bodies_) {
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        const btTransform& was = body->getInterpolationWorldTransform();
        const btTransform& now = body->getWorldTransform();
        const btMatrix3x3& a = was.getBasis();
        const btMatrix3x3& b = now.getBasis();
        if (body->getMotionState() || a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
            body->saveKinematicState(timeStep);
            continue;
        }
        btVector3 v = (now.getOrigin() - was.getOrigin()) / timeStep;
        body->setLinearVelocity(v);
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationLinearVelocity(v);
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationWorldTransform(now);
    }
}

}  // namespace ct
