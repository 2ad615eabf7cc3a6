/*
 * Sizes a Bullet sphere and its half extents from the radius and the largest scale axis, whatever
 * its sign, so an uneven scale still gives a ball.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

namespace ct {

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    reflectBase(t);
    t.property("radius", &SphereCollider::radius, &SphereCollider::setRadius, kSizeRange);
}

static float maxAbs(const glm::vec3& s) {
    glm::vec3 a = glm::abs(s);
    return std::max(a.x, std::max(a.y, a.z));
}

glm::vec3 SphereCollider::localHalfExtents(const glm::vec3& scale) const {
    return glm::vec3(std::abs(radius_) * maxAbs(scale));
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from making
    // an empty shape.
    return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(radius_) * maxAbs(scale)));
}

}  // namespace ct
