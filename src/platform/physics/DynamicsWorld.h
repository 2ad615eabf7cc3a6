#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ct {

// Bullet's world with a cheaper hand-over of kinematic moves: a kinematic
// body that only slid (or stood still) gets its velocity from the move alone,
// without the axis-angle work Bullet spends on every body every step. The
// bodies are kept in a list of their own, so that pass never touches the
// city's many still collision objects.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    std::vector<btRigidBody*> bodies_;  // every rigid body in the world
};

}  // namespace ct
