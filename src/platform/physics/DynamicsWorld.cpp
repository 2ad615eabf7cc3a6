#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace ct {

void DynamicsWorld::addCollisionObject(btCollisionObject* obj, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    if (btRigidBody::upcast(obj) || !obj->isStaticObject()) {
        moving_.push_back(obj);
        movingSorted_ = false;
    }
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* obj) {
    btDiscreteDynamicsWorld::removeCollisionObject(obj);
    forget(obj);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    forget(body);
}

void DynamicsWorld::forget(btCollisionObject* obj) {
    auto it = std::find(moving_.begin(), moving_.end(), obj);
    if (it == moving_.end()) return;
    moving_.erase(it);
    movingSorted_ = false;
}

void DynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // In Bullet's order, so the broadphase tree grows as it would.
    if (!movingSorted_) {
        std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        movingSorted_ = true;
    }
    for (btCollisionObject* obj : moving_)
        if (obj->isActive()) updateSingleAabb(obj);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == btScalar(0)) return;
    for (btCollisionObject* obj : moving_) {
        btRigidBody* body = btRigidBody::upcast(obj);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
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
