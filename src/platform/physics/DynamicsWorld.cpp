/*
 * Keeps the bodies and non-static objects in moving_ and runs the per-step passes over that list.
 * Adding and removing objects marks the list unsorted, and sortedMoving() restores Bullet's order
 * when a pass next asks for it. The island manager borrows the same list for its own passes.
 */
#include "platform/physics/DynamicsWorld.h"

#include <algorithm>

namespace ct {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Ours lives as long as the world; Bullet's own is let go at once.
    if (m_ownsIslandManager) {
        // Bullet builds its manager in aligned memory, so it is destroyed by hand and freed with
        // the matching call.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &islands_;
    // Keeps the base destructor from freeing a member of this object.
    m_ownsIslandManager = false;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* obj, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    // Rigid bodies are listed even when static; other static objects are settled once here
    // instead.
    if (btRigidBody::upcast(obj) || !obj->isStaticObject()) {
        moving_.push_back(obj);
        movingSorted_ = false;
    } else {
        IslandManager::settleStill(*obj);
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
    // Bullet fills the gap with its last object, which may be one of ours.
    movingSorted_ = false;
    // Bullet passes a rigid body given to removeCollisionObject on to removeRigidBody, so this can
    // run twice for one object; the second time finds nothing.
    auto it = std::find(moving_.begin(), moving_.end(), obj);
    if (it != moving_.end()) moving_.erase(it);
}

const std::vector<btCollisionObject*>& DynamicsWorld::sortedMoving() {
    if (!movingSorted_) {
        std::sort(moving_.begin(), moving_.end(),
                  [](const btCollisionObject* a, const btCollisionObject* b) {
                      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
                  });
        movingSorted_ = true;
    }
    return moving_;
}

void DynamicsWorld::calculateSimulationIslands() {
    // Must come before the base call, which runs the island manager over this list.
    islands_.setMoving(&sortedMoving());
    btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void DynamicsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // In Bullet's order, so the broadphase tree grows as it would.
    for (btCollisionObject* obj : sortedMoving())
        if (obj->isActive()) updateSingleAabb(obj);
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // The move is divided by the time step below.
    if (timeStep == btScalar(0)) return;
    for (btCollisionObject* obj : moving_) {
        btRigidBody* body = btRigidBody::upcast(obj);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
            continue;
        const btTransform& was = body->getInterpolationWorldTransform();
        const btTransform& now = body->getWorldTransform();
        const btMatrix3x3& a = was.getBasis();
        const btMatrix3x3& b = now.getBasis();
        // A turned body needs its angular velocity worked out, and a motion state has to be read,
        // so both take Bullet's full path.
        if (body->getMotionState() || a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
            body->saveKinematicState(timeStep);
            continue;
        }
        // A slide of 0.1 in a step of 0.02 s gives a speed of 5.
        btVector3 v = (now.getOrigin() - was.getOrigin()) / timeStep;
        body->setLinearVelocity(v);
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationLinearVelocity(v);
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // The next step measures its move from here; otherwise this move would be counted again.
        body->setInterpolationWorldTransform(now);
    }
}

}  // namespace ct
