#pragma once
#include "platform/physics/Collider.h"

namespace ct {

// A ball of `radius` around `center`; the largest axis of the scale sizes it.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { setShapeField(radius_, radius); }

    static void reflect(TypeBuilder<SphereCollider>& t);
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec3 localHalfExtents(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {radius_, 0.0f, 0.0f, 0.0f}; }

private:
    float radius_ = 0.5f;
};

}  // namespace ct
