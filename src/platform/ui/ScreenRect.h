#pragma once
#include <glm/glm.hpp>

namespace ct {

// A rectangle on screen in pixels. Origin at the bottom left of the window,
// y up, the same way anchors count; the window flips y when it draws.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

}  // namespace ct
