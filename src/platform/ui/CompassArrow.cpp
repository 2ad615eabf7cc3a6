/*
 * Builds the arrow's outline by turning a fixed flat shape to the heading and then squashing it
 * vertically.
 */
#include "platform/ui/CompassArrow.h"

#include <cmath>

#include "platform/core/MathUtil.h"

namespace ct {

void CompassArrow::reflect(TypeBuilder<CompassArrow>& t) {
    t.field("heading", &CompassArrow::heading)
        .field("tilt", &CompassArrow::tilt)
        .field("color", &CompassArrow::color);
}

std::array<glm::vec2, 7> CompassArrow::outline() const {
    // Pointing ahead: x across, y along; a head as wide as the shaft is long.
    constexpr std::array<glm::vec2, 7> kFlat = {
        glm::vec2{0.0f, 1.0f},    {0.68f, 0.12f},  {0.26f, 0.12f}, {0.26f, -0.9f},
        glm::vec2{-0.26f, -0.9f}, {-0.26f, 0.12f}, {-0.68f, 0.12f}};
    const float h = heading / math::kRad2Deg;
    // At heading 90, ahead is (1, 0) and across (0, -1), so the tip lands on the right.
    const glm::vec2 ahead{std::sin(h), std::cos(h)}, across{ahead.y, -ahead.x};
    std::array<glm::vec2, 7> out{};
    for (size_t i = 0; i < kFlat.size(); ++i) {
        const glm::vec2 g = across * kFlat[i].x + ahead * kFlat[i].y;
        // Tilt comes after the turn, so it shortens the screen's vertical at any heading, not the
        // arrow's own length.
        out[i] = {g.x, g.y * tilt};
    }
    return out;
}

}  // namespace ct
