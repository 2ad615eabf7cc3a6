/*
 * Turns a pointer drag on the pad into two virtual axis values, once per frame. The first poll of
 * a frame takes or drops a pointer from that frame's events, places the stick, writes both axes
 * and reads them back into the public fields. Disabling lets go of the pointer and zeroes the
 * axes.
 */
#include "platform/packages/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ct {

void Joystick::reflect(TypeBuilder<Joystick>& t) {
    t.field("horizontalAxisName", &Joystick::horizontalAxisName)
        .field("verticalAxisName", &Joystick::verticalAxisName)
        .field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("horizontal", &Joystick::horizontal)
        .field("vertical", &Joystick::vertical)
        .method("Horizontal", &Joystick::Horizontal)
        .method("Vertical", &Joystick::Vertical);
}

float Joystick::Horizontal() const { return Input::get().getAxis(horizontalAxisName); }
float Joystick::Vertical() const { return Input::get().getAxis(verticalAxisName); }

glm::vec2 Joystick::valueAt(glm::vec2 point, glm::vec2 window) const {
    const ScreenRect r = RectTransform::rectOf(gameObject(), window);
    // A range of 0 or less counts as 1. On a 200 pixel wide pad at range 1, a pointer 50 pixels
    // right of centre gives x = 0.5.
    const glm::vec2 half = r.size * 0.5f * (handleRange > 0.0f ? handleRange : 1.0f);
    if (half.x <= 0.0f || half.y <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 v = (point - r.center()) / half;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    // Inside the dead zone the stick reads 0, and outside it the value is not rescaled: with 0.2,
    // it steps from 0 straight to 0.2.
    if (len < deadZone) return glm::vec2(0.0f);
    return v;
}

void Joystick::awake() {
    Input& in = Input::get();
    in.defineAxis(horizontalAxisName);
    in.defineAxis(verticalAxisName);
}

void Joystick::release() {
    pointer_ = kNone;
    drag_ = glm::vec2(0.0f);
}

void Joystick::poll() {
    const uint64_t frame = engine().frameCount();
    if (frame == polledFrame_) return;
    polledFrame_ = frame;
    Input& in = Input::get();
    UiSystem& ui = UiSystem::get();
    const glm::vec2 window = ui.windowSize();
    for (const PointerEvent& e : in.pointerEvents()) {
        // Only a free stick takes a pointer, so a second finger cannot steal the drag.
        if (e.phase == PointerPhase::Began && pointer_ == kNone && e.button == 0) {
            const ScreenRect r = RectTransform::rectOf(gameObject(), window);
            if (r.contains(e.position) && !ui.hitTest(e.position, window)) {
                pointer_ = e.id;
                drag_ = valueAt(e.position, window);
            }
        } else if (e.phase == PointerPhase::Ended && e.id == pointer_) {
            release();
        }
    }
    glm::vec2 p;
    // When the pointer cannot be read, the last drag value stands.
    if (pointer_ != kNone && in.pointer(pointer_, &p)) drag_ = valueAt(p, window);
    in.setVirtualAxis(horizontalAxisName, drag_.x);
    in.setVirtualAxis(verticalAxisName, drag_.y);
    horizontal = in.getAxis(horizontalAxisName);
    vertical = in.getAxis(verticalAxisName);
}

void Joystick::onDisable() {
    release();
    // Forgets the polled frame, so a stick enabled again within the same frame polls afresh.
    polledFrame_ = ~uint64_t(0);
    if (!Engine::exists()) return;
    Input& in = Input::get();
    in.setVirtualAxis(horizontalAxisName, 0.0f);
    in.setVirtualAxis(verticalAxisName, 0.0f);
    horizontal = vertical = 0.0f;
}

}  // namespace ct
