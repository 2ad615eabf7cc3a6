#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/CachedComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;
class MeshShape;

// Simple procedural animation of a person's parts: the stride follows how
// fast the object moves over the ground, and the animation controller's bools
// raise the arms (aim), throw the punch (or the grenade), rock the trunk (a
// blow) and lay the body down (death). Writes the pose of the MeshShape on the same object.
class PoseDriver : public Component {
public:
    std::string aimParameter = "isAiming";
    std::string punchParameter = "isPunching";
    std::string throwParameter;  // right arm out as for a punch; none by default
    std::string flinchParameter = "isImpact";
    std::string deadParameter = "isDead";
    float strideLength = 1.4f;  // metres per half cycle
    float runSpeed = 4.0f;      // full swing at this speed

    static void reflect(TypeBuilder<PoseDriver>& t);

    void start() override;
    void lateUpdate() override;

private:
    glm::vec3 last_{0.0f};
    bool placed_ = false;
    CachedComponent<MeshShape> shape_;
    CachedComponent<Animator> animator_;
};

}  // namespace ct
