/*
 * Turns a capsule's fields into a Bullet shape and into half extents for bounds, both through
 * scaled(), so the two agree on the same clamped sizes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

namespace ct {

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectBase(t);
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, kSizeRange)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, kSizeRange)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

glm::vec2 CapsuleCollider::scaled(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    int a = axis();
    // The caps must stay round, so the larger of the two cross scales is used. Radius 0.5, height
    // 2 and scale (1, 2, 3) along Y give radius 1.5 and height 4, which leaves a straight part of
    // 1.
    float side = a == 0 ? std::max(s.y, s.z) : a == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(1e-3f, std::abs(radius_) * side);
    // At least two radii, so the straight part in makeShape is never negative; at equality the
    // capsule is a sphere.
    float h = std::max(2.0f * r, std::abs(height_) * s[a]);
    return {r, h};
}

glm::vec3 CapsuleCollider::localHalfExtents(const glm::vec3& scale) const {
    glm::vec2 rh = scaled(scale);
    glm::vec3 e(rh.x);
    e[axis()] = rh.y * 0.5f;
    return e;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    glm::vec2 rh = scaled(scale);
    float mid = rh.y - 2.0f * rh.x;  // the straight part between the caps
    switch (axis()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(rh.x, mid);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(rh.x, mid);
        default:
            return std::make_unique<btCapsuleShape>(rh.x, mid);
    }
}

}  // namespace ct
