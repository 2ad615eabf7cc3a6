#include "platform/physics/DynamicsWorld.h"

namespace ct {

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    if (timeStep == btScalar(0)) return;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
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
