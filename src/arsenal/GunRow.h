#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// The HUD's row of weapons, one picture per slot (the four guns, then the
// fists): the one in hand lit, the others he owns dimmed, the rest hidden,
// so a player sees what Q and R will pick before pressing them.
class GunRow : public Component {
public:
    Ref<GamePlayManager> gpm;
    std::vector<Ref<GameObject>> slots;  // each with an Image, in slot order
    glm::vec4 heldColor{1.0f, 0.85f, 0.25f, 1.0f};
    glm::vec4 ownedColor{1.0f, 1.0f, 1.0f, 0.6f};

    static void reflect(TypeBuilder<GunRow>& t);

    void update() override;
};

}  // namespace ct
