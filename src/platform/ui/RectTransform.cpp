#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace ct {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

namespace {

const Canvas* canvasOf(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

glm::vec2 ownScale(const GameObject& o) { return glm::vec2(o.transform().localScale()); }

// Pixels per canvas unit for what lies inside `obj`: the canvas's factor and
// the scale of every object from `obj` up to the canvas (a pulsing icon
// shrinks its children with it).
glm::vec2 innerScale(const GameObject& obj, glm::vec2 window) {
    glm::vec2 s(1.0f);
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>()) return s * c->scaleFactor(window);
        s *= ownScale(*o);
    }
    return s;
}

ScreenRect scaledAbout(ScreenRect r, glm::vec2 pivot, glm::vec2 scale) {
    const glm::vec2 at = r.min + r.size * pivot;
    r.size *= scale;
    r.min = at - r.size * pivot;
    return r;
}

}  // namespace

float RectTransform::scaleOf(const GameObject& obj, glm::vec2 window) {
    const Canvas* c = canvasOf(obj);
    return c ? c->scaleFactor(window) : 1.0f;
}

ScreenRect RectTransform::rectOf(const GameObject& obj, glm::vec2 window) {
    // A canvas is the root of its tree: it covers the whole window.
    if (obj.getComponent<Canvas>()) return ScreenRect{{0.0f, 0.0f}, window};
    if (const RectTransform* rt = obj.getComponent<RectTransform>()) return rt->screenRect(window);
    if (!obj.parent()) return ScreenRect{{0.0f, 0.0f}, window};
    return scaledAbout(rectOf(*obj.parent(), window), glm::vec2(0.5f), ownScale(obj));
}

ScreenRect RectTransform::screenRect(glm::vec2 window) const {
    const GameObject& self = gameObject();
    if (self.getComponent<Canvas>()) return ScreenRect{{0.0f, 0.0f}, window};
    const GameObject* up = self.parent();
    const ScreenRect parent = up ? rectOf(*up, window) : ScreenRect{{0.0f, 0.0f}, window};
    const glm::vec2 s = up ? innerScale(*up, window) : glm::vec2(1.0f);
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (hi - lo) + sizeDelta * s;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * s;
    return scaledAbout(ScreenRect{pivotAt - size * pivot, size}, pivot, ownScale(self));
}

}  // namespace ct
