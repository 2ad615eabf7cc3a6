#include "platform/ui/ButtonNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace ct {

void ButtonNavigator::reflect(TypeBuilder<ButtonNavigator>& t) {
    t.field("whilePausedOnly", &ButtonNavigator::whilePausedOnly);
}

namespace {

// The focus is the engine's, as its buttons are.
struct Focus {
    Ref<Button> button;
    // Whether the focused button could be touched, asked for every button
    // the window draws and so kept for the frame.
    uint64_t frame = ~0ull;
    const Button* checked = nullptr;
    bool reachable = false;
};

Ref<Button>& focus() { return EngineLocal<Focus>::of(engine()).button; }

// Where each reachable button stands on screen, by its centre.
struct Spot {
    Button* button;
    glm::vec2 center;
};

std::vector<Spot> spots() {
    UiSystem& ui = UiSystem::get();
    std::vector<Spot> out;
    const auto elements = ui.layout();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        if (!b || !b->clickable()) continue;
        const glm::vec2 c = it->rect.center();
        if (ui.hitTest(c) == b) out.push_back({b, c});
    }
    return out;
}

const Spot* find(const std::vector<Spot>& all, const Button* b) {
    for (const Spot& s : all)
        if (s.button == b) return &s;
    return nullptr;
}

const Spot* keyDefault(const std::vector<Spot>& all) {
    for (const Spot& s : all)
        if (s.button->keyDefault) return &s;
    return nullptr;
}

}  // namespace

Button* ButtonNavigator::focused() {
    Focus& f = EngineLocal<Focus>::of(engine());
    Button* b = f.button.get();
    if (!b || !b->clickable()) return nullptr;
    // A panel put over it takes the focus away, as it takes touches.
    const uint64_t now = engine().frameCount();
    if (f.frame != now || f.checked != b) {
        f.frame = now;
        f.checked = b;
        f.reachable = find(spots(), b) != nullptr;
    }
    return f.reachable ? b : nullptr;
}

std::vector<Button*> ButtonNavigator::reachable() {
    std::vector<Button*> out;
    for (const Spot& s : spots()) out.push_back(s.button);
    return out;
}

Button* ButtonNavigator::neighbour(Button& from, glm::vec2 dir) {
    const auto all = spots();
    const Spot* at = find(all, &from);
    if (!at) return nullptr;
    dir = glm::normalize(dir);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Spot& s : all) {
        if (s.button == &from) continue;
        const glm::vec2 d = s.center - at->center;
        const float along = glm::dot(d, dir);
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Within a wide cone, preferring the row or column the focus is on.
        if (across > along * 2.5f) continue;
        const float score = along + across * 2.0f;
        if (score < bestScore) {
            bestScore = score;
            best = s.button;
        }
    }
    return best;
}

void ButtonNavigator::moveFocus(glm::vec2 dir) {
    Button* now = focused();
    const auto all = spots();
    if (all.empty()) return;
    if (!now || !find(all, now)) {
        // The first step only shows where the focus starts: the panel's safe
        // answer if it has one, else the topmost, leftmost button.
        if (const Spot* safe = keyDefault(all)) {
            focus() = safe->button;
            return;
        }
        const Spot* first = &all.front();
        for (const Spot& s : all)
            if (s.center.y > first->center.y + 1.0f ||
                (std::abs(s.center.y - first->center.y) <= 1.0f && s.center.x < first->center.x))
                first = &s;
        focus() = first->button;
        return;
    }
    if (Button* next = neighbour(*now, dir)) focus() = next;
}

void ButtonNavigator::focusNext() {
    const auto all = spots();
    if (all.empty()) return;
    if (const Spot* safe = keyDefault(all); safe && !find(all, focused())) {
        focus() = safe->button;
        return;
    }
    // Reading order: rows from the top, left to right.
    std::vector<Spot> order(all.begin(), all.end());
    std::stable_sort(order.begin(), order.end(), [](const Spot& a, const Spot& b) {
        if (std::abs(a.center.y - b.center.y) > 20.0f) return a.center.y > b.center.y;
        return a.center.x < b.center.x;
    });
    size_t i = 0;
    while (i < order.size() && order[i].button != focused()) ++i;
    focus() = order[i < order.size() ? (i + 1) % order.size() : 0].button;
}

void ButtonNavigator::update() {
    if (whilePausedOnly && engine().timeScale() > 0.0f) return;
    // A focus hidden or covered is let go: a question opened again starts
    // from its safe answer, not from the answer given last time.
    if (!focused()) focus() = nullptr;
    Input& in = Input::get();
    if (in.getKeyDown("up")) moveFocus({0, 1});
    if (in.getKeyDown("down")) moveFocus({0, -1});
    if (in.getKeyDown("left")) moveFocus({-1, 0});
    if (in.getKeyDown("right")) moveFocus({1, 0});
    if (in.getKeyDown("tab")) focusNext();

    // A pad's stick: one step each time it is pushed past half way. The
    // arrow keys and WASD feed the same axes, so they are left out here.
    bool keys = false;
    for (const char* k : {"up", "down", "left", "right", "w", "a", "s", "d"})
        keys = keys || in.getKey(k);
    const float h = keys ? 0.0f : in.getAxis("Horizontal");
    const float v = keys ? 0.0f : in.getAxis("Vertical");
    const float push = std::max(std::abs(h), std::abs(v));
    if (push < 0.3f) {
        stickLatch_ = 0.0f;
    } else if (push > 0.6f && stickLatch_ == 0.0f) {
        stickLatch_ = push;
        if (std::abs(h) > std::abs(v))
            moveFocus({h > 0 ? 1.0f : -1.0f, 0});
        else
            moveFocus({0, v > 0 ? 1.0f : -1.0f});
    }

    if (in.getKeyDown("return") || in.getKeyDown("space")) {
        Button* b = focused();
        if (!b)
            if (const auto all = spots(); const Spot* safe = keyDefault(all)) b = safe->button;
        if (b) UiSystem::get().press(*b);
    }
}

void ButtonNavigator::onDisable() { focus() = nullptr; }

}  // namespace ct
