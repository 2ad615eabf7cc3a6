#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A line through a few points (a tracer, a laser): shown while enabled, as a
// flat band turned to the camera, `startWidth` wide at its first point and
// `endWidth` at its last, in `color` (its alpha shows what lies behind).
// Points are world positions, or local to the object when `useWorldSpace` is off.
class LineRenderer : public Component {
public:
    static void reflect(TypeBuilder<LineRenderer>& t);

    void onEnable() override;
    void onDisable() override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);
    // An index outside the line is an error line and changes nothing.
    void setPosition(int index, const glm::vec3& p);
    glm::vec3 getPosition(int index) const;
    // The points in world space, for drawing.
    std::vector<glm::vec3> worldPoints() const;

    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
    float startWidth = 0.05f;
    float endWidth = 0.05f;
    glm::vec4 color{1.0f, 0.9f, 0.3f, 1.0f};
    bool useWorldSpace = true;
};

}  // namespace ct
