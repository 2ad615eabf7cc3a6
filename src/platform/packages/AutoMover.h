#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Turns (and optionally slides) its object at fixed rates while enabled:
// wheels, rotor blades, beacons.
class AutoMover : public Component {
public:
    static void reflect(TypeBuilder<AutoMover>& t);
    void update() override;

    glm::vec3 rotationSpeed{0.0f};  // degrees per second about the local axes
    glm::vec3 moveSpeed{0.0f};      // metres per second along the local axes
    bool worldSpace = false;        // rates about and along the world axes instead
};

}  // namespace ct
