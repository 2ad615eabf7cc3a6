/*
 * Turns pointer events into button presses and answers what is on screen. layout flattens the
 * canvas trees into one list from back to front, hitTest walks that list from the front, and
 * lateUpdate compares the hit at pointer down with the hit at pointer up. Taps end in press, which
 * holds the refusal checks and tapes the press before running the click.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Text.h"

namespace ct {

UiSystem& UiSystem::get() {
    Engine& e = engine();
    if (auto* s = e.system<UiSystem>()) return *s;
    // What a press may reach comes first, so a handler run from this system's
    // frame step never has to add a system while the engine walks the list.
    Input::get();
    ScreenFade::get();
    return e.addSystem(std::make_unique<UiSystem>());
}

void UiSystem::setWindowSize(glm::vec2 s) {
    // An unchanged size adds nothing to the tape, so calling this every frame is fine.
    if (s == window_) return;
    window_ = s;
    engine().toTape({TapeEntry::Kind::WindowSize, {}, {}, 0, 0, s.x, s.y});
}

bool UiSystem::press(Button& b, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    // Comes first because the checks after it read the button's game object.
    if (!b.alive()) return refuse("the button is gone");
    const std::string path = objectPath(&b.gameObject());
    if (!b.gameObject().activeInHierarchy()) return refuse("button '" + path + "' is hidden");
    if (!b.enabled()) return refuse("button '" + path + "' is disabled");
    if (!b.interactable) return refuse("button '" + path + "' is not interactable");
    // Taped before the click, so whatever the handlers tape themselves follows the press that
    // caused it.
    engine().toTape({TapeEntry::Kind::Press, path});
    b.click();
    return true;
}

std::vector<Button*> UiSystem::pressable() const {
    std::vector<Button*> out = engine().findObjectsOfType<Button>();
    out.erase(std::remove_if(out.begin(), out.end(), [](Button* b) { return !b->clickable(); }),
              out.end());
    return out;
}

std::vector<ButtonListing> UiSystem::buttons() const {
    std::vector<ButtonListing> out;
    for (Button* b : pressable()) {
        ButtonListing l;
        l.button = b;
        l.path = objectPath(&b->gameObject());
        for (auto& binding : b->onClick) l.calls.push_back(binding.describe());
        if (b->listenerCount() > 0)
            l.calls.push_back(std::to_string(b->listenerCount()) + " listener(s) added in code");
        out.push_back(std::move(l));
    }
    return out;
}

namespace {

// Parents before children, each placed once inside its parent's placement.
void collect(GameObject& o, const UiPlacement& parent, const Canvas* canvas, glm::vec2 window,
             std::vector<UiElement>& out) {
    // An inactive object takes its whole subtree out of the layout, and so out of hit tests.
    if (!o.activeSelf()) return;
    const UiPlacement here = RectTransform::placeIn(o, parent, window);
    out.push_back({&o, canvas, here.rect});
    for (auto& ch : o.children()) collect(*ch, here, canvas, window, out);
}

// A disabled Image or Text lets touches through, but an object with a Button takes them whatever
// state the button is in. A button that is not clickable therefore still shields what lies under
// it, and hitTest answers null there.
bool takesTouches(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->raycastTarget)
        return true;
    if (auto* txt = o.getComponent<Text>(); txt && txt->enabled() && txt->raycastTarget)
        return true;
    return o.getComponent<Button>() != nullptr;
}

}  // namespace

std::vector<UiElement> UiSystem::layout(glm::vec2 window) const {
    // Root canvases only: a canvas inside another belongs to its parent's tree.
    std::vector<Canvas*> roots;
    for (Canvas* c : engine().findObjectsOfType<Canvas>()) {
        if (c->worldSpace || !c->enabled()) continue;
        bool nested = false;
        // A canvas anywhere above counts, even a disabled or world-space one, so a canvas inside
        // one of those is not laid out as a root.
        for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
            nested = p->getComponent<Canvas>() != nullptr;
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases with equal sortOrder keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiElement> out;
    const UiPlacement screen{ScreenRect{{0.0f, 0.0f}, window}, glm::vec2(1.0f)};
    for (Canvas* c : roots) collect(c->gameObject(), screen, c, window, out);
    return out;
}

Button* UiSystem::hitTest(glm::vec2 point, glm::vec2 window) const {
    auto elements = layout(window);
    // Walks from front to back: with canvases at sort orders 0 and 5, the elements of 5 are tried
    // first, and children come before their parents.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!takesTouches(*it->object) || !it->rect.contains(point)) continue;
        // A label or icon inside a button passes the touch to that button.
        for (GameObject* o = it->object; o; o = o->parent()) {
            if (Button* b = o->getComponent<Button>()) return b->clickable() ? b : nullptr;
            // Stops at the root canvas's object, after that object has itself been checked for a
            // Button.
            if (o == &it->canvas->gameObject()) break;
        }
        return nullptr;
    }
    return nullptr;
}

void UiSystem::lateUpdate() {
    Input& in = Input::get();
    for (const PointerEvent& p : in.pointerEvents()) {
        if (p.phase == PointerPhase::Began) {
            // A touch that hits no button is stored too, with an empty reference, so its release
            // finds an entry and presses nothing. Entries go by pointer id, which keeps several
            // fingers apart.
            pressedDown_.push_back({p.id, Ref<Button>(hitTest(p.position))});
        } else if (p.phase == PointerPhase::Ended) {
            auto it = std::find_if(pressedDown_.begin(), pressedDown_.end(),
                                   [&](const Down& d) { return d.pointer == p.id; });
            if (it == pressedDown_.end()) continue;
            Button* down = it->button.get();
            // Removed before the press, so no iterator into pressedDown_ is held while handlers
            // run; sceneUnloading clears that list.
            pressedDown_.erase(it);
            // The release is tested afresh, so sliding off the button before letting go cancels
            // the press.
            if (down && hitTest(p.position) == down) press(*down);
        }
    }
}

}  // namespace ct
