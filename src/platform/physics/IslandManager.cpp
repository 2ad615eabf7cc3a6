/*
 * Numbers the non-static bodies of the moving list, joins them into islands with Bullet's
 * union-find, then writes each body's island back as its tag. Both passes count through the same
 * list, so it must stay unchanged between them; with no list set, Bullet's own passes run.
 */
#include "platform/physics/IslandManager.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace ct {

void IslandManager::settleStill(btCollisionObject& obj) {
    obj.setIslandTag(-1);
    obj.setCompanionId(-2);
    obj.setHitFraction(btScalar(1));
}

void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (!moving_) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    int index = 0;
    for (btCollisionObject* obj : *moving_) {
        // Static and kinematic objects take no number, so index ends as the size the union-find
        // needs.
        if (!obj->isStaticOrKinematicObject()) obj->setIslandTag(index++);
        obj->setCompanionId(-1);
        obj->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld* world) {
    if (!moving_) {
        btSimulationIslandManager::storeIslandActivationState(world);
        return;
    }
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* obj : *moving_) {
        if (obj->isStaticOrKinematicObject()) {
            obj->setIslandTag(-1);
            obj->setCompanionId(-2);
            continue;
        }
        // Must count as updateActivationState did, or a body would read another's island.
        obj->setIslandTag(islands.find(index));
        // Where the island builder finds the body in the world's array.
        islands.getElement(index).m_sz = obj->getWorldArrayIndex();
        obj->setCompanionId(-1);
        ++index;
    }
}

}  // namespace ct
