#pragma once
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace ct {

// Keeps its object at a target's position plus a world offset, without
// turning with it; a target that is hidden inside something it rides in is
// followed through that. The direction arrow rides above the hero this way,
// and over the car he drives.
class FollowTarget : public Component {
public:
    Ref<GameObject> target;
    glm::vec3 offset{0.0f};

    static void reflect(TypeBuilder<FollowTarget>& t);
    void update() override;
    // Moves it there now (also while it is switched off).
    void place();
    void lateUpdate() override;
};

}  // namespace ct
