#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

namespace ct {

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    reflectBase(t);
    t.property("size", &BoxCollider::size, &BoxCollider::setSize, kSizeRange);
}

glm::vec3 BoxCollider::localHalfExtents(const glm::vec3& scale) const {
    return glm::abs(size_ * scale) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    glm::vec3 h = glm::max(localHalfExtents(scale), glm::vec3(1e-3f));
    auto shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // The margin lives inside a box; keep it small next to thin walls.
    shape->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
    return shape;
}

}  // namespace ct
