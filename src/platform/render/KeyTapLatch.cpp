#include "platform/render/KeyTapLatch.h"

#include <algorithm>
#include <utility>

namespace ct {

bool KeyTapLatch::pass(const SDL_Event& ev) {
    if (ev.type != SDL_KEYDOWN && ev.type != SDL_KEYUP) return true;
    const SDL_Scancode code = ev.key.keysym.scancode;
    if (ev.type == SDL_KEYDOWN) {
        // Down again before the kept release was due: it is held after all.
        std::erase_if(held_, [&](const SDL_Event& h) { return h.key.keysym.scancode == code; });
        if (std::find(down_.begin(), down_.end(), code) == down_.end()) down_.push_back(code);
        return true;
    }
    if (std::find(down_.begin(), down_.end(), code) == down_.end()) return true;
    held_.push_back(ev);
    return false;
}

std::vector<SDL_Event> KeyTapLatch::nextFrame() {
    down_.clear();
    return std::exchange(held_, {});
}

}  // namespace ct
