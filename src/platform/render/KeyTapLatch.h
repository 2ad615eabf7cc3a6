#pragma once
#include <vector>

#include <SDL.h>

namespace ct {

// Dear ImGui (1.86) reads each key as held or not when its frame starts, so a
// key that goes down and comes up between two frames never shows as pressed:
// an Enter tapped quickly into the console was lost. The latch keeps such a
// release back for the next frame, after ImGui has seen the key down. The
// game's own input already keeps both edges of a tap and is fed at once.
class KeyTapLatch {
public:
    // Whether ImGui gets this event now; false for a release of a key that
    // went down since the last frame, which the latch keeps instead.
    bool pass(const SDL_Event& ev);
    // Once a frame, before its events: the releases kept from the last frame.
    std::vector<SDL_Event> nextFrame();

private:
    std::vector<SDL_Scancode> down_;  // went down since the last frame
    std::vector<SDL_Event> held_;
};

}  // namespace ct
