#pragma once
#include "platform/physics/Joint.h"

namespace ct {

// Holds two bodies (or a body and the world) in their relative pose.
class FixedJoint : public Joint {
public:
    static void reflect(TypeBuilder<FixedJoint>& t);
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const glm::vec3& worldAnchor) const override;
};

}  // namespace ct
