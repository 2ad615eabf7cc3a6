/*
 * Hands out ids, counting up from 1, and traces Bullet objects back to colliders through their
 * user index and pointer.
 */
#include "platform/physics/ColliderTable.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

uint32_t ColliderTable::add(Collider& c) {
    uint32_t id = nextId_++;
    byId_[id] = &c;
    return id;
}

Collider* ColliderTable::colliderOf(const btCollisionObject* o, int child) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    const auto& cols = rb->detail().colliders;
    if (cols.empty()) return nullptr;
    // Compound children must be in the same order as cols; an unknown or out-of-range child falls
    // back to the first collider.
    if (cols.size() == 1 || child < 0 || child >= int(cols.size())) return cols[0];
    return cols[size_t(child)];
}

}  // namespace ct
