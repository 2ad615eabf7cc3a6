#pragma once
#include "platform/physics/Joint.h"

namespace ct {

// Lets two bodies (or a body and the world) turn about one axis through the anchor.
class HingeJoint : public Joint {
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in this object's local space
    bool useLimits = false;
    float minAngle = -90.0f;  // degrees
    float maxAngle = 90.0f;

    static void reflect(TypeBuilder<HingeJoint>& t);
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const glm::vec3& worldAnchor) const override;
};

}  // namespace ct
