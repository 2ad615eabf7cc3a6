#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace ct {

// Bullet's island passes over the world's moving objects alone. Bullet walks
// every collision object twice a step to number the bodies and reset the
// still ones, whose island tag and companion id never change: the city's
// thousands of sleeping walls and kerbs are set once as they join (see
// DynamicsWorld) and never touched again. Bodies are numbered in the world's
// order, as Bullet numbers them, so islands come out the same.
class IslandManager : public btSimulationIslandManager {
public:
    // `moving`: every object that is not a still static, in the world's order.
    void setMoving(const std::vector<btCollisionObject*>* moving) { moving_ = moving; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

    // What Bullet's passes leave on a still static between steps.
    static void settleStill(btCollisionObject& obj);

private:
    const std::vector<btCollisionObject*>* moving_ = nullptr;
};

}  // namespace ct
