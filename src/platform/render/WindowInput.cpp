/*
 * Feeds window events to Input as they arrive, and controller sticks and triggers on each poll.
 * The mouse is in one of three states: free, where cursor_ follows it; captured by a right-button
 * drag; or locked for play, which is captured as well. While it is captured, relative motion adds
 * up in look_ instead of moving cursor_. capture and releaseMouse switch the state on behalf of
 * handle and lockForLook. A press that onKeyPressed takes is kept in claimed_, so that its release
 * is swallowed too.
 */
#include "platform/render/WindowInput.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

namespace ct {

namespace {

// Mouse buttons count from 0: left, right, middle.
int buttonIndex(Uint8 sdlButton) {
    // SDL counts 1 left, 2 middle, 3 right, so the last two swap; extra buttons only shift down,
    // as 4 becomes 3.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return sdlButton - 1;
    }
}

// A pad button stands for an action, and counts as the key the player gave
// it; the d-pad is the arrows.
std::string padKey(Uint8 button) {
    const char* action = nullptr;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            action = "attack";
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            action = "car";
            break;
        case SDL_CONTROLLER_BUTTON_X:
            action = "grenade";
            break;
        case SDL_CONTROLLER_BUTTON_B:
            action = "ok";
            break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            action = "pause";
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            action = "prevGun";
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            action = "nextGun";
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            action = "aim";
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return "";
    }
    // Unmapped buttons have returned an empty name above, which handle skips, so action is set
    // here.
    return KeyBindings::get().key(action);
}

// Scales an axis to -1..1 with the middle 18% as zero. The rest is stretched to start from 0, so
// leaving the dead zone makes no jump: 16384 is about 0.5 and gives (0.5 - 0.18) / 0.82 = 0.39.
// The cap is for -32768, which divides to just past -1.
float stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    constexpr float dead = 0.18f;
    if (std::abs(v) < dead) return 0.0f;
    const float s = (std::abs(v) - dead) / (1.0f - dead);
    return std::copysign(std::min(s, 1.0f), v);
}

}  // namespace

WindowInput::WindowInput(SDL_Window* window) : window_(window) {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openController(i);
}

WindowInput::~WindowInput() {
    releaseMouse();
    if (pad_) SDL_GameControllerClose(pad_);
}

// One controller is used at a time: while pad_ is open, others are ignored. index is SDL's device
// index, not the instance id that later events carry.
void WindowInput::openController(int index) {
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

std::string WindowInput::keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "escape";
        default:
            break;
    }
    const char* n = SDL_GetKeyName(key);
    return Input::normalizeKey(n ? n : "");
}

// SDL measures y from the top, so it is flipped: in a window 720 high, y = 700 becomes 20.
glm::vec2 WindowInput::toPointer(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(x), static_cast<float>(h - y)};
}

void WindowInput::capture() {
    if (captured_) return;
    // If SDL refuses, captured_ stays false and the mouse goes on as a free cursor.
    captured_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    look_ = cursor_;
    // Taking the mouse warps it to the middle; that jump is no look.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    // The flush drops motion already queued; handle drops what arrives in the next 120 ms.
    settleUntil_ = SDL_GetTicks() + 120;
}

// Also ends a lock. A left button held as the attack key is not lifted here; handle does that when
// the button comes up.
void WindowInput::releaseMouse() {
    locked_ = false;
    if (!captured_) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
}

// Changes the mouse only when wanted and locked_ differ, so it can run every frame; a failed
// capture is tried again on the next call. A right-button drag under way simply becomes the lock,
// as capture returns at once.
void WindowInput::lockForLook(bool wanted, Input& in) {
    if (wanted && !locked_) {
        capture();
        locked_ = captured_;
        if (locked_) in.placePointer(look_);
    } else if (!wanted && locked_) {
        releaseMouse();
        // The button may still be down, but the key must not stay held once play gives up the
        // mouse.
        if (attackHeld_) in.keyUp(attackKey_);
        attackHeld_ = false;
        // The cursor comes back in the middle, where a panel's buttons are.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_WarpMouseInWindow(window_, w / 2, h / 2);
        cursor_ = toPointer(w / 2, h / 2);
    }
    in.setPointerLocked(locked_);
}

void WindowInput::handle(const SDL_Event& ev, Input& in, bool keyboardFree, bool mouseFree) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) return;
            const bool down = ev.type == SDL_KEYDOWN;
            // Esc during a right-button drag only gives the mouse back; held for
            // play, the mouse goes back and Esc reaches the game (the pause panel).
            if (down && ev.key.keysym.sym == SDLK_ESCAPE && captured_) {
                // Read first, because releaseMouse clears locked_.
                const bool forPlay = locked_;
                releaseMouse();
                if (!forPlay) return;
            }
            // Releases always go through, so no key stays stuck down behind the overlay.
            if (down && !keyboardFree) return;
            const std::string name = keyName(ev.key.keysym.sym);
            if (name.empty()) return;
            if (down) {
                if (onKeyPressed && onKeyPressed(name)) {
                    claimed_.insert(name);
                    return;
                }
                in.keyDown(name);
            } else if (!claimed_.erase(name)) {
                in.keyUp(name);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as mouse motion; the finger events below already cover
            // it.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            if (captured_) {
                if (!SDL_TICKS_PASSED(SDL_GetTicks(), settleUntil_)) return;
                // yrel grows downward, so it is negated. look_ is not held to the window, so a
                // turn has no edge to stop at.
                look_ += glm::vec2(static_cast<float>(ev.motion.xrel),
                                   static_cast<float>(-ev.motion.yrel));
                in.mouseMove(look_);
                return;
            }
            cursor_ = toPointer(ev.motion.x, ev.motion.y);
            // A free cursor only drags: passing over the window turns no camera.
            for (int b = 1; b <= 3; ++b)
                if (ev.motion.state & SDL_BUTTON(b))
                    in.pointerMove(buttonIndex(static_cast<Uint8>(b)), cursor_);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = buttonIndex(ev.button.button);
            const glm::vec2 p = captured_ ? look_ : toPointer(ev.button.x, ev.button.y);
            // Tested before locked_, because the lock may have ended while the button was down.
            // attackKey_ is the key pressed back then, so a new binding in between cannot leave
            // the old one stuck.
            if (b == 0 && ev.type == SDL_MOUSEBUTTONUP && attackHeld_) {
                attackHeld_ = false;
                in.keyUp(attackKey_);
                return;
            }
            if (locked_) {
                // Held for play there is no cursor to click with: the left
                // button attacks, as the attack key does.
                if (b == 0 && ev.type == SDL_MOUSEBUTTONDOWN && mouseFree) {
                    attackHeld_ = true;
                    attackKey_ = KeyBindings::get().key("attack");
                    in.keyDown(attackKey_);
                    if (onKeyPressed) onKeyPressed(attackKey_);
                } else if (ev.type == SDL_MOUSEBUTTONUP) {
                    in.pointerUp(b, p);  // a drag that began before the game took the mouse
                }
                return;
            }
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                if (!mouseFree) return;
                if (b == 1) capture();  // hold the right button to look around
                // The mouse's pointer id is its button index. Right after capture look_ equals
                // cursor_, so the drag starts where the cursor was.
                in.pointerDown(b, b, captured_ && b == 1 ? look_ : p);
            } else {
                in.pointerUp(b, p);
                if (b == 1) {
                    releaseMouse();
                    // Puts the cursor back where the drag began. toPointer(0, 0).y is the window's
                    // height, so this flips y back: 720 - 20 = 700.
                    SDL_WarpMouseInWindow(window_, static_cast<int>(cursor_.x),
                                          static_cast<int>(toPointer(0, 0).y - cursor_.y));
                }
            }
            return;
        }
        case SDL_MOUSEWHEEL:
            if (mouseFree) in.scroll(static_cast<float>(ev.wheel.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // Touch positions are fractions from the top left: (0.25, 0.25) in a 1280 x 720 window
            // becomes (320, 540).
            const glm::vec2 p{ev.tfinger.x * static_cast<float>(w),
                              (1.0f - ev.tfinger.y) * static_cast<float>(h)};
            if (ev.type == SDL_FINGERDOWN) {
                if (!mouseFree) return;
                // Ids run from 100 to 10000 and then round again, clear of the mouse's button
                // indices.
                const int id = nextFinger_++;
                if (nextFinger_ > 10000) nextFinger_ = 100;
                fingers_[ev.tfinger.fingerId] = id;
                in.pointerDown(id, 0, p);
                return;
            }
            auto it = fingers_.find(ev.tfinger.fingerId);
            // A finger whose press the overlay kept has no id, so its motion and release are
            // dropped as well.
            if (it == fingers_.end()) return;
            if (ev.type == SDL_FINGERMOTION) {
                in.pointerMove(it->second, p);
            } else {
                in.pointerUp(it->second, p);
                fingers_.erase(it);
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here which is an instance id, so it is matched through SDL; another controller's
            // removal changes nothing.
            if (pad_ && SDL_GameControllerFromInstanceID(ev.cdevice.which) == pad_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                in.setPadAxis("Horizontal", 0);
                in.setPadAxis("Vertical", 0);
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::string k = padKey(ev.cbutton.button); !k.empty()) {
                if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
                    if (!keyboardFree) return;
                    if (onKeyPressed && onKeyPressed(k)) {
                        claimed_.insert(k);
                        return;
                    }
                    in.keyDown(k);
                } else if (!claimed_.erase(k)) {
                    in.keyUp(k);
                }
            }
            return;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseMouse();
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE) cursor_ = {-1.0f, -1.0f};
            return;
        default:
            return;
    }
}

void WindowInput::poll(Input& in) {
    if (!pad_) return;
    const float lx = stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's stick y grows downward; negated, up is positive.
    const float ly = -stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
    // Triggers rest at 0, so plain division gives 0..1; readings up to 0.1 count as not pressed.
    // Both pulled fully cancel out: 1 - 1 = 0.
    const float rt = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / 32767.0f;
    const float lt = SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / 32767.0f;
    // Triggers drive like a pedal pair when the stick is idle.
    const float pedals = (rt > 0.1f ? rt : 0.0f) - (lt > 0.1f ? lt : 0.0f);
    in.setPadAxis("Horizontal", lx);
    in.setPadAxis("Vertical", ly != 0.0f ? ly : pedals);
    const float rx = stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTX));
    const float ry = -stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTY));
    in.setPadAxis("Look X", rx);
    in.setPadAxis("Look Y", ry);
}

}  // namespace ct
