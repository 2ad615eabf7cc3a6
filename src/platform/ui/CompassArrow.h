#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A fat arrow drawn in its rectangle as if it lay on the ground in front of
// the viewer: `heading` 0 points straight ahead (up the screen), 90 to the
// right, 180 back at the viewer. `tilt` shortens the ahead-behind axis as
// ground seen from above and behind is (1: from straight above), so it reads
// as the way to go on the street rather than a dial.
class CompassArrow : public Component {
public:
    float heading = 0.0f;  // degrees, clockwise seen from above
    float tilt = 0.6f;
    glm::vec4 color{1.0f, 0.8f, 0.1f, 1.0f};

    static void reflect(TypeBuilder<CompassArrow>& t);

    // The outline in the rectangle, -1..1 each way from its centre, x to the
    // right and y up: the tip, then round the head and the shaft.
    std::array<glm::vec2, 7> outline() const;
};

}  // namespace ct
