#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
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
