#pragma once
#include "platform/physics/Collider.h"

namespace ct {

// A box, `size` long on each local axis, around `center`.
class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size) { setShapeField(size_, size); }

    static void reflect(TypeBuilder<BoxCollider>& t);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {size_, 0.0f}; }

private:
    glm::vec3 size_{1.0f};
};

}  // namespace ct
