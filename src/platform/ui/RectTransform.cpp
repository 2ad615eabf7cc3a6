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

}  // namespace

float RectTransform::scaleOf(const GameObject& obj, glm::vec2 window) {
    const Canvas* c = canvasOf(obj);
    return c ? c->scaleFactor(window) : 1.0f;
}

ScreenRect RectTransform::rectOf(const GameObject& obj, glm::vec2 window) {
    // A canvas is the root of its tree: it covers the whole window.
    if (obj.getComponent<Canvas>()) return ScreenRect{{0.0f, 0.0f}, window};
    if (const RectTransform* rt = obj.getComponent<RectTransform>()) return rt->screenRect(window);
    if (obj.parent()) return rectOf(*obj.parent(), window);
    return ScreenRect{{0.0f, 0.0f}, window};
}

ScreenRect RectTransform::screenRect(glm::vec2 window) const {
    const GameObject& self = gameObject();
    if (self.getComponent<Canvas>()) return ScreenRect{{0.0f, 0.0f}, window};
    ScreenRect parent = self.parent() ? rectOf(*self.parent(), window)
                                      : ScreenRect{{0.0f, 0.0f}, window};
    const float s = scaleOf(self, window);
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (hi - lo) + sizeDelta * s;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * s;
    return ScreenRect{pivotAt - size * pivot, size};
}

}  // namespace ct
