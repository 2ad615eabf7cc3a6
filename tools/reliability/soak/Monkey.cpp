/*
 * Turns one random generator into timed player input. Each frame, act() first lets go of a stick
 * whose hold has run out, then waits until the next action is due and makes one weighted pick. A
 * pushed stick outlives the call that pushed it, so whoever stops calling act() has to call
 * release() to free the axes.
 */
#include "soak/Monkey.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

bool mentionsQuit(const ButtonListing& b) {
    auto lower = [](std::string s) {
        // tolower needs a value in the unsigned char range; a negative char would be undefined
        // behaviour.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    if (lower(b.path).find("quit") != std::string::npos) return true;
    for (const auto& c : b.calls)
        if (lower(c).find("quit") != std::string::npos) return true;
    return false;
}

}  // namespace

void Monkey::release() {
    Input& in = Input::get();
    in.releaseAxis("Horizontal");
    in.releaseAxis("Vertical");
    holding_ = false;
}

std::string Monkey::pressSomeButton() {
    std::vector<ButtonListing> buttons = UiSystem::get().buttons();
    std::erase_if(buttons, mentionsQuit);
    // Also keeps the modulo below from dividing by zero.
    if (buttons.empty()) return "";
    const ButtonListing& b = buttons[rng_() % buttons.size()];
    return UiSystem::get().press(*b.button) ? "press " + b.path : "";
}

std::string Monkey::act() {
    const double now = engine_.unscaledTime();
    if (holding_ && now >= stickUntil_) release();
    if (now < nextAt_) return "";
    // Set before the pick, so a turn that finds no button still uses up its wait.
    nextAt_ = now + uniform(0.2, 2.5);
    Input& in = Input::get();
    // 0 to 99, read as percent: 45 press a button, 30 move the stick, 20 tap a key and 5 restart.
    // An 80, for example, taps a key.
    const int pick = static_cast<int>(rng_() % 100);
    if (pick < 45) return pressSomeButton();
    if (pick < 75) {
        const float h = static_cast<float>(uniform(-1, 1)), v = static_cast<float>(uniform(-1, 1));
        in.holdAxis("Horizontal", h);
        in.holdAxis("Vertical", v);
        holding_ = true;
        // The hold may outlast the gap to the next action, so buttons and keys can come while the
        // stick is still pushed.
        stickUntil_ = now + uniform(0.3, 3.0);
        return "stick " + std::to_string(h) + " " + std::to_string(v);
    }
    if (pick < 95) {
        static const char* keys[] = {"escape", "space", "return", "tab", "up",
                                     "down",   "left",  "right",  "e",   "f"};
        const char* k = keys[rng_() % (sizeof keys / sizeof *keys)];
        in.tapKey(k);
        return std::string("key ") + k;
    }
    // Restart what is on screen, as a player who gives up would.
    const std::string scene = engine_.sceneName();
    if (!scene.empty()) engine_.loadScene(scene);
    return "restart " + scene;
}

}  // namespace ct
