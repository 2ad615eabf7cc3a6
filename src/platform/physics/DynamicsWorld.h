#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/IslandManager.h"

namespace ct {

// Bullet's world with a cheaper hand-over of kinematic moves: a kinematic
// body that only slid (or stood still) gets its velocity from the move alone,
// without the axis-angle work Bullet spends on every body every step. The
// bodies and moving volumes are kept in a list of their own, so the per-step
// passes never touch the city's many still collision objects (they sleep and
// are refreshed by hand when moved); the island passes walk that list too.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* obj, int group = btBroadphaseProxy::DefaultFilter,
                            int mask = btBroadphaseProxy::AllFilter) override;
    void removeCollisionObject(btCollisionObject* obj) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    void forget(btCollisionObject* obj);
    const std::vector<btCollisionObject*>& sortedMoving();

    IslandManager islands_;

    // Every rigid body and every object that is not a still static, in
    // Bullet's own order once sorted.
    std::vector<btCollisionObject*> moving_;
    bool movingSorted_ = true;
};

}  // namespace ct
