#pragma once
#include "platform/physics/Collider.h"

namespace ct {

// A capsule `height` long overall (caps included) along local axis
// `direction` (0 X, 1 Y, 2 Z), of `radius`.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { setShapeField(radius_, radius); }
    float height() const { return height_; }
    void setHeight(float height) { setShapeField(height_, height); }
    int direction() const { return direction_; }
    void setDirection(int direction) { setShapeField(direction_, direction); }

    static void reflect(TypeBuilder<CapsuleCollider>& t);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override {
        return {radius_, height_, static_cast<float>(direction_), 0.0f};
    }

private:
    // Radius and full height at the given scale.
    glm::vec2 scaled(const glm::vec3& scale) const;
    int axis() const { return direction_ < 0 || direction_ > 2 ? 1 : direction_; }

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace ct
