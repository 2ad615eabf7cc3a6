#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Circles a point about the vertical (a bird over the park).
class RotateAround : public Component {
public:
    Ref<GameObject> target;
    float speedMod = 10.0f;
    glm::vec3 point{0.0f};

    static void reflect(TypeBuilder<RotateAround>& t);
    void start() override;
    void update() override;
};

}  // namespace ct
