/*
 * Reduces the laid-out UI to the separate pieces a player sees, then reports pieces that cover
 * each other or leave the window. Elements are taken in layout order and each is merged into the
 * box of its topmost drawing ancestor, so a panel and its labels count as one piece. A full-screen
 * page discards the pieces gathered before it. Both reports return one line per problem and an
 * empty string when there is none.
 */
#include "support/HudPieces.h"

#include <algorithm>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/packages/Joystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ct::test {

namespace {

// An image at or below 0.01 alpha or an empty text does not count as visible. Sliders, minimaps
// and joysticks count just by being there.
bool draws(const GameObject& o) {
    if (const Image* i = o.getComponent<Image>(); i && i->enabled() && i->color.a > 0.01f)
        return true;
    if (const Text* t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
    return o.getComponent<Slider>() || o.getComponent<Minimap>() || o.getComponent<Joystick>();
}

// A rect stores its corner and size, so the far corners are compared and the size worked out
// again. A 10x10 box at (0,0) and one at (20,5) give a 30x15 box at (0,0).
ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    const glm::vec2 lo = glm::min(a.min, b.min), hi = glm::max(a.max(), b.max());
    return {lo, hi - lo};
}

std::string describe(const ScreenRect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " +
           std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

}  // namespace

std::vector<HudPiece> hudPieces(glm::vec2 window) {
    std::vector<HudPiece> out;
    // Holds positions in the output list, so it must be cleared whenever that list is.
    std::map<const GameObject*, size_t> pieceOf;
    auto fullScreen = [&](const GameObject& o, const ScreenRect& r) {
        return draws(o) && r.min.x <= 0.5f && r.min.y <= 0.5f && r.max().x >= window.x - 0.5f &&
               r.max().y >= window.y - 0.5f;
    };
    // Kept when the pieces are cleared, because later elements on a page still have to stop their
    // climb at it.
    std::map<const GameObject*, bool> backdrop;
    for (const UiElement& el : UiSystem::get().layout(window)) {
        // A page that darkens the whole screen hides what was drawn before
        // it; what it holds and what comes after are pieces of their own.
        if (fullScreen(*el.object, el.rect)) {
            backdrop[el.object] = true;
            out.clear();
            pieceOf.clear();
            continue;
        }
        if (!draws(*el.object)) continue;
        // The highest drawing object above it, up to its canvas or a page, holds it.
        const GameObject* root = el.object;
        // The climb passes over parents that draw nothing: for a label in an empty row in a
        // visible panel, the panel is the piece.
        for (const GameObject* o = el.object->parent();
             o && !o->getComponent<Canvas>() && !backdrop.count(o); o = o->parent())
            if (draws(*o)) root = o;
        auto it = pieceOf.find(root);
        if (it == pieceOf.end()) {
            // The size before the push is the index of the new piece. Its box starts as this
            // element's rect, and the root's own rect joins when the layout reaches it.
            pieceOf[root] = out.size();
            out.push_back({root->path(), el.rect});
        } else {
            out[it->second].box = unite(out[it->second].box, el.rect);
        }
    }
    return out;
}

std::string overlapping(const std::vector<HudPiece>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const ScreenRect &a = pieces[i].box, &b = pieces[j].box;
            // The shared area of the two boxes; when they are apart, hi falls below lo on some
            // axis and the difference is negative.
            const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
            // Needs more than one pixel on both axes, so boxes spanning 0 to 100 and 99 to 150
            // pass. The later piece is named first, as the one on top.
            if (hi.x - lo.x > 1.0f && hi.y - lo.y > 1.0f)
                out += pieces[j].path + " " + describe(b) + " over " + pieces[i].path + " " +
                       describe(a) + "\n";
        }
    return out;
}

// Allows one pixel of overhang on each side: in a 1280 wide window a right edge at 1281 passes and
// one at 1282 is listed.
std::string offScreen(const std::vector<HudPiece>& pieces, glm::vec2 window) {
    std::string out;
    for (const HudPiece& p : pieces)
        if (p.box.min.x < -1.0f || p.box.min.y < -1.0f || p.box.max().x > window.x + 1.0f ||
            p.box.max().y > window.y + 1.0f)
            out += p.path + " " + describe(p.box) + "\n";
    return out;
}

}  // namespace ct::test
