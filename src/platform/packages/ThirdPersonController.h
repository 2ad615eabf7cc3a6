#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/DamageRecord.h"
#include "platform/physics/Capsule.h"

namespace ct {

// The hero on foot: walks and runs from the input axes relative to the
// camera, turns to face the way he goes, stays on the ground and stops at
// walls; damage records reach his health controller through it.
//
// With a non-kinematic Rigidbody on the object he moves by its velocity in
// the physics step; without one he moves his transform, sweeps his body
// (a capsule from just above a step to the top of his head) against walls,
// cars and people, sliding along what he meets and stepping out of what
// walked into him, and casts a ray for the ground. A frozen body holds him
// where he stands.
class ThirdPersonController : public Component {
public:
    static void reflect(TypeBuilder<ThirdPersonController>& t);

    void takeDamage(const DamageRecord& damage);
    // Steers him when `useInput` is off (an AI walking him): a direction on
    // the ground whose length, up to 1, is the stick's.
    void move(const glm::vec3& stick) { aiStick_ = stick; }
    void takeDamageValue(int amount);
    bool isGrounded() const { return grounded_; }
    glm::vec3 moveDirection() const { return move_; }

    void update() override;
    void fixedUpdate() override;

    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;     // at full stick
    float turnSpeed = 540.0f;  // degrees per second
    float stepHeight = 0.4f;
    float radius = 0.35f;
    float height = 1.8f;
    float gravity = 20.0f;
    bool useInput = true;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<GameObject> cameraTransform;  // directions are taken from this camera's view
    std::string keepClearOf;          // a tag; empty keeps clear of nobody
    float keepClearDistance = 1.1f;   // centre to centre

private:
    glm::vec3 wantedMove() const;
    void face(const glm::vec3& dir, float dt);
    Capsule body(const glm::vec3& feet) const;
    // Where a move of `delta` from `feet` ends, sliding along what it meets.
    glm::vec3 slide(glm::vec3 feet, glm::vec3 delta) const;
    bool ownPart(const Collider& c) const;
    // `to` moved out to `keepClearDistance` from whoever it comes too close to.
    glm::vec3 keepClear(const glm::vec3& from, glm::vec3 to) const;
    glm::vec3 move_{0.0f};
    glm::vec3 aiStick_{0.0f};
    float fallSpeed_ = 0.0f;
    bool grounded_ = false;
};

}  // namespace ct
