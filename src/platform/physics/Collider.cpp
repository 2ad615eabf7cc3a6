/*
 * Passes a collider's life cycle and its changes of shape or transform on to the physics world.
 * While detail_.world is null, shape changes and removals tell no one.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

// Defined here because the unique_ptr members need Bullet's complete types to be destroyed.
Collider::Detail::Detail() = default;
Collider::Detail::~Detail() = default;

Collider::~Collider() {
    // The derived part is already gone, so this removal must not reach makeShape or the other pure
    // virtuals.
    if (detail_.world) detail_.world->removeCollider(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (detail_.body) return detail_.body;
    if (detail_.triggerBody) return detail_.triggerBody;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::setTrigger(bool trigger) { setShapeField(isTrigger_, trigger); }
void Collider::setCenter(glm::vec3 center) { setShapeField(center_, center); }

void Collider::shapeChanged() {
    if (detail_.world) detail_.world->colliderChanged(*this);
}

int Collider::layer() const { return gameObject().layer(); }

Bounds Collider::bounds() const {
    const Transform& t = transform();
    glm::quat rot = t.rotation();
    glm::vec3 scale = glm::abs(t.lossyScale());
    // The signed scale flips the center offset of a mirrored object; sizes use the absolute one.
    glm::vec3 pos = t.position() + rot * (center_ * t.lossyScale());
    glm::vec3 h = localHalfExtents(scale);
    glm::mat3 m = glm::mat3_cast(rot);
    glm::vec3 e(0.0f);
    // Column i is local axis i in world space: a box of half size 1 turned 45 degrees about Z
    // reaches 0.71 + 0.71 = 1.41 along X.
    for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * h[i];
    return {pos, e};
}

void Collider::onEnable() { PhysicsWorld::get().addCollider(*this); }

void Collider::onDisable() {
    if (detail_.world) detail_.world->removeCollider(*this, true);
}

void Collider::onDestroy() {
    if (detail_.world) detail_.world->removeCollider(*this, true);
}

}  // namespace ct
