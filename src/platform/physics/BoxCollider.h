#pragma once
#include "platform/physics/Collider.h"

namespace ct {

// A box, `size` long on each local axis, around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    static void reflect(TypeBuilder<BoxCollider>& t);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {size, 0.0f}; }
};

}  // namespace ct
