#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ScreenRect.h"

namespace ct::test {

// One thing the screen canvases show: an object that draws (an image, a
// label, a slider, the minimap, a joystick) with everything drawn below it,
// as one box in window pixels. A panel with its buttons is one piece; two
// pieces that overlap hide part of each other. A page that darkens the
// whole screen (the controls page, the pause panel) hides what lies under it
// on purpose: only it, its parts and what lies above it count.
struct HudPiece {
    std::string path;
    ScreenRect box;
};

std::vector<HudPiece> hudPieces(glm::vec2 window);
// "A over B" for each pair of pieces that overlap by more than a pixel; "" when none do.
std::string overlapping(const std::vector<HudPiece>& pieces);
// The pieces not wholly inside the window; "" when all are.
std::string offScreen(const std::vector<HudPiece>& pieces, glm::vec2 window);

}  // namespace ct::test
