/*
 * Stores the points of a line and hands them out in world space for drawing. Enabling and
 * disabling add and remove the component in the engine's ActiveSet of line renderers.
 */
#include "platform/anim/LineRenderer.h"

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"

namespace ct {

void LineRenderer::reflect(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("color", &LineRenderer::color);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.method("positionCount", &LineRenderer::positionCount);
    t.method("setPositionCount", &LineRenderer::setPositionCount);
}

// Must stay paired with onDisable, or the set would keep a line that is no longer enabled.
void LineRenderer::onEnable() { ActiveSet<LineRenderer>::of(engine()).add(*this); }

void LineRenderer::onDisable() { ActiveSet<LineRenderer>::of(engine()).remove(*this); }

// Existing points are kept, new ones start at zero, and shrinking drops points from the end. A
// negative count empties the line.
void LineRenderer::setPositionCount(int n) {
    positions.resize(static_cast<size_t>(n < 0 ? 0 : n), glm::vec3(0.0f));
}

void LineRenderer::setPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) {
        logError("LineRenderer on '" + objectPath(&gameObject()) + "': no point " +
                 std::to_string(index) + " (it has " + std::to_string(positionCount()) + ")");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

// Unlike setPosition, a bad index is not logged and gives the zero vector, which can't be told
// from a real point there.
glm::vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions[static_cast<size_t>(index)];
}

std::vector<glm::vec3> LineRenderer::worldPoints() const {
    // Returns a copy in both cases, so changing the result does not move the line.
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform().transformPoint(p));
    return out;
}

}  // namespace ct
