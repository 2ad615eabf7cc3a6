/*
 * Works out how many pixels one canvas unit takes, the number RectTransform starts from when it
 * lays out a canvas's tree. The window is compared with the reference size, by the tighter side or
 * by a blend of both, and the player's HUD scale from hudFactor is multiplied in last.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace ct {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("expand", &Canvas::expand)
        .field("hudScaled", &Canvas::hudScaled)
        .field("worldSpace", &Canvas::worldSpace);
}

float Canvas::hudFactor() const {
    return hudScaled && !worldSpace && Engine::exists() ? UiSystem::get().hudScale() : 1.0f;
}

float Canvas::scaleFactor(glm::vec2 window) const {
    // With no reference, sizes stay plain pixels and the HUD scale is left out too.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    if (window.x <= 0.0f || window.y <= 0.0f) return 1.0f;
    const float user = hudFactor();
    if (expand)
        return user * std::min(window.x / referenceResolution.x, window.y / referenceResolution.y);
    // Blend in log space so that halving one side and doubling the other evens out.
    const float lw = std::log2(window.x / referenceResolution.x);
    const float lh = std::log2(window.y / referenceResolution.y);
    const float m =
        matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    // Reference 800x600, window 1600x300: lw is 1, lh is -1, and m = 0.5 gives 2^0 = 1.
    return user * std::exp2(lw + (lh - lw) * m);
}

}  // namespace ct
