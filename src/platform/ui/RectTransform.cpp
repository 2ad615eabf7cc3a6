/*
 * Works out where UI objects lie in the window, in pixels. placementOf climbs the parents to a
 * canvas or the top object, then placeIn works back down, handing each child its parent's
 * rectangle and scale. Nothing is kept between calls, so a changed anchor or scale shows in the
 * next one.
 */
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

glm::vec2 ownScale(const GameObject& o) { return glm::vec2(o.transform().localScale()); }

// The pivot point stays put while the rectangle grows round it: from 0 to 100 with pivot 0.5 and
// scale 2 becomes -50 to 150.
ScreenRect scaledAbout(ScreenRect r, glm::vec2 pivot, glm::vec2 scale) {
    const glm::vec2 at = r.min + r.size * pivot;
    r.size *= scale;
    r.min = at - r.size * pivot;
    return r;
}

}  // namespace

// The nearest canvas decides; the local scales of objects on the way up are not included.
float RectTransform::scaleOf(const GameObject& obj, glm::vec2 window) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (const Canvas* c = o->getComponent<Canvas>()) return c->scaleFactor(window);
    return 1.0f;
}

ScreenRect RectTransform::layoutIn(const UiPlacement& parent) const {
    const glm::vec2 lo = parent.rect.min + anchorMin * parent.rect.size;
    const glm::vec2 hi = parent.rect.min + anchorMax * parent.rect.size;
    // The anchors give the span and sizeDelta adds to it: anchors 0 and 1 in a 400 pixel parent
    // with sizeDelta -20 and scale 2 give 360. With equal anchors sizeDelta is the whole size.
    const glm::vec2 size = (hi - lo) + sizeDelta * parent.scale;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * parent.scale;
    return scaledAbout(ScreenRect{pivotAt - size * pivot, size}, pivot, ownScale(gameObject()));
}

UiPlacement RectTransform::placeIn(const GameObject& obj, const UiPlacement& parent,
                                   glm::vec2 window) {
    // A canvas is the root of its tree: it covers the whole window.
    if (const Canvas* c = obj.getComponent<Canvas>())
        return {ScreenRect{{0.0f, 0.0f}, window}, glm::vec2(c->scaleFactor(window))};
    // This scale is for the children. The object's own rectangle uses the parent's, since layoutIn
    // applies the local scale itself and would otherwise count it twice.
    const glm::vec2 inner = parent.scale * ownScale(obj);
    if (const RectTransform* rt = obj.getComponent<RectTransform>())
        return {rt->layoutIn(parent), inner};
    // Without a RectTransform the object takes its parent's whole rectangle, scaled about the
    // centre, so plain grouping objects can sit in the tree.
    return {scaledAbout(parent.rect, glm::vec2(0.5f), ownScale(obj)), inner};
}

UiPlacement RectTransform::placementOf(const GameObject& obj, glm::vec2 window) {
    const UiPlacement root{ScreenRect{{0.0f, 0.0f}, window}, glm::vec2(1.0f)};
    // The climb can stop at a canvas because placeIn ignores the parent there, even for a canvas
    // nested in another.
    if (obj.getComponent<Canvas>() || !obj.parent()) return placeIn(obj, root, window);
    return placeIn(obj, placementOf(*obj.parent(), window), window);
}

ScreenRect RectTransform::rectOf(const GameObject& obj, glm::vec2 window) {
    return placementOf(obj, window).rect;
}

ScreenRect RectTransform::screenRect(glm::vec2 window) const {
    return rectOf(gameObject(), window);
}

}  // namespace ct
