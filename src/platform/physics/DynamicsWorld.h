#pragma once
#include <btBulletDynamicsCommon.h>

namespace ct {

// Bullet's world with a cheaper hand-over of kinematic moves: a kinematic
// body that only slid (or stood still) gets its velocity from the move alone,
// without the axis-angle work Bullet spends on every body every step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace ct
