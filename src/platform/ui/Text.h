#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Scene files give these as numbers, row by row from the top left.
enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

// A label drawn inside its rectangle.
class Text : public Component {
public:
    std::string text;
    int fontSize = 14;
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Labels let touches through to what lies under them (usually their button).
    bool raycastTarget = false;

    static void reflect(TypeBuilder<Text>& t);
};

}  // namespace ct
