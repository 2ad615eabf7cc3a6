#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/ScreenRect.h"

namespace ct {

class Canvas;

// Where an object of a UI tree landed: its rectangle, and the pixels per
// canvas unit for what lies inside it (the canvas's factor times the scale
// of every object on the way down).
struct UiPlacement {
    ScreenRect rect;
    glm::vec2 scale{1.0f};
};

// Where a UI element sits inside its parent's rectangle: anchors as fractions
// of the parent, a pivot as a fraction of the element, and a size and offset
// in canvas units (pixels of the canvas's reference resolution). Anchors that
// differ stretch the element with its parent, so the layout holds at any
// window size. The object's own scale (x and y) shrinks or grows the
// rectangle about its pivot, and everything inside it with it.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    static void reflect(TypeBuilder<RectTransform>& t);

    // This element's rectangle in a window of `window` pixels.
    ScreenRect screenRect(glm::vec2 window) const;

    // The rectangle of any object in a UI tree: an object without a
    // RectTransform fills its parent's rectangle; outside a canvas the
    // whole window.
    static ScreenRect rectOf(const GameObject& obj, glm::vec2 window);
    // Canvas units to pixels for this object's canvas (1 outside a canvas),
    // not counting object scales.
    static float scaleOf(const GameObject& obj, glm::vec2 window);

    // Top-down layout: this element inside its parent's placement.
    ScreenRect layoutIn(const UiPlacement& parent) const;
    static UiPlacement placeIn(const GameObject& obj, const UiPlacement& parent, glm::vec2 window);
    static UiPlacement placementOf(const GameObject& obj, glm::vec2 window);
};

}  // namespace ct
