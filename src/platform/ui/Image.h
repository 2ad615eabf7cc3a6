#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/UnitFloat.h"

namespace ct {

// Scene files give these as numbers.
enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

// A coloured rectangle or sprite. With a fill method only the part given by
// `fillAmount` (0 empty, 1 full) is drawn: from the left, from the bottom,
// or clockwise from the top for radial countdowns.
class Image : public Component {
public:
    Image() = default;

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    BoundedFloat fillAmount{1.0f, &kZero, &kOne};
    bool fillClockwise = true;
    // Images take touches, so a panel's background shields what lies under it.
    bool raycastTarget = true;

    static void reflect(TypeBuilder<Image>& t);

private:
    static constexpr float kZero = 0.0f;
    static constexpr float kOne = 1.0f;
};

}  // namespace ct
