#pragma once
#include "platform/physics/Collider.h"

namespace ct {

// A capsule `height` long overall (caps included) along local axis
// `direction` (0 X, 1 Y, 2 Z), of `radius`.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void reflect(TypeBuilder<CapsuleCollider>& t);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override {
        return {radius, height, static_cast<float>(direction), 0.0f};
    }

private:
    // Radius and full height at the given scale.
    glm::vec2 scaled(const glm::vec3& scale) const;
    int axis() const { return direction < 0 || direction > 2 ? 1 : direction; }
};

}  // namespace ct
