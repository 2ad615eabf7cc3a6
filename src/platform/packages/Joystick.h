#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The on-screen joystick, on a UI object whose rectangle is the pad. A touch
// that starts on the pad (and not on a button above it) drags the stick;
// the offset from the pad's centre, up to `handleRange` half-sizes away,
// gives -1..1 on each axis (held inside the unit circle). The values are
// written to named virtual axes of Input, so anything held there by the
// console (`axis NAME VALUE`) or the keyboard's axes reads the same way.
class Joystick : public Component {
public:
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    // This frame's values, as every reader of the axes sees them.
    float horizontal = 0.0f;
    float vertical = 0.0f;

    static void reflect(TypeBuilder<Joystick>& t);

    float Horizontal() const;
    float Vertical() const;
    bool dragging() const { return pointer_ != kNone; }
    // Where the stick would be for a pointer at `point` (pixels from the bottom left).
    glm::vec2 valueAt(glm::vec2 point, glm::vec2 window) const;

    void awake() override;
    // The drag is read once a frame, at the first of these, so physics steps
    // that drive a car see this frame's stick.
    void fixedUpdate() override { poll(); }
    void update() override { poll(); }
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    static constexpr int kNone = -1000;
    void release();
    void poll();
    int pointer_ = kNone;
    uint64_t polledFrame_ = ~uint64_t(0);
    glm::vec2 drag_{0.0f};
};

}  // namespace ct
