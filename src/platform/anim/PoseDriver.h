#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/AnimatorParameters.h"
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
    // The controller bools read, by the names of their settings
    // ("aimParameter" ...); throwing puts the right arm out as for a punch.
    enum Flag { Aim, Punch, Throw, Flinch, Dead, kFlags };
    template <Flag F>
    std::string parameter() const {
        return names_[F];
    }
    template <Flag F>
    void setParameter(std::string name) {
        names_[F] = std::move(name);
        slots_[F] = {};
    }

    float strideLength = 1.4f;  // metres per half cycle
    float runSpeed = 4.0f;      // full swing at this speed

    static void reflect(TypeBuilder<PoseDriver>& t);

    void start() override;
    void lateUpdate() override;

private:
    bool flag(const Animator* a, Flag f) const;

    std::array<std::string, kFlags> names_ = {"isAiming", "isPunching", "", "isImpact", "isDead"};
    mutable std::array<AnimatorParameters::Slot, kFlags> slots_;
    glm::vec3 last_{0.0f};
    bool placed_ = false;
    CachedComponent<MeshShape> shape_;
    CachedComponent<Animator> animator_;
};

}  // namespace ct
