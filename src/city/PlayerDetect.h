#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// An officer's sensor: a ray that sweeps to and fro about his heading and
// makes him notice the hero the moment it strikes him. Gang enemies carry
// none; they notice the hero by touch, by a blow or by damage.
class PlayerDetect : public Component {
public:
    float Angle = 70.0f;  // half-width of the sweep, degrees
    float speed = 2.0f;
    float Range = 50.0f;
    glm::vec3 pointA{0.0f};
    glm::vec3 pointB{0.0f};

    static void reflect(TypeBuilder<PlayerDetect>& t);

    void start() override;
    void update() override;
};

}  // namespace ct
