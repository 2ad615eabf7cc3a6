#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace ct {

class Input;

// Turns the window's SDL events into the engine's Input: keys by name,
// mouse buttons and touches as pointers (pixels from the bottom left), mouse
// look while the game asks for it (Input::requestPointerLock) or while the
// right button is held, and a game controller's sticks, triggers and buttons
// as axes and keys.
class WindowInput {
public:
    explicit WindowInput(SDL_Window* window);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // `keyboardFree` / `mouseFree`: false while the developer overlay has them.
    void handle(const SDL_Event& ev, Input& in, bool keyboardFree, bool mouseFree);
    // Once a frame, before the engine steps: the controller's sticks.
    void poll(Input& in);

    bool mouseCaptured() const { return captured_; }
    void releaseMouse();
    // After each frame: holds the mouse for looking while `wanted` (the game
    // asked and the window has the keyboard), gives the cursor back otherwise.
    void lockForLook(bool wanted, Input& in);
    // Last cursor position, from the bottom left; negative outside the window.
    glm::vec2 cursor() const { return cursor_; }

    // Called with the key name of every key or controller button that goes
    // down for the game (not for the overlay). True: a button took the press
    // as its own key, and the game sees neither this press nor its release.
    std::function<bool(const std::string&)> onKeyPressed;

    // SDL key to the engine's key name ("a", "space", "escape", "up"...).
    static std::string keyName(SDL_Keycode key);

private:
    glm::vec2 toPointer(int x, int y) const;
    void capture();
    void openController(int index);

    SDL_Window* window_;
    SDL_GameController* pad_ = nullptr;
    std::map<SDL_FingerID, int> fingers_;
    std::set<std::string> claimed_;  // held keys whose press a button took
    int nextFinger_ = 100;
    bool captured_ = false;
    bool locked_ = false;      // held because the game asked, not for a right-button drag
    bool attackHeld_ = false;  // the left button is down as the attack key
    std::string attackKey_;    // which key it holds down
    Uint32 settleUntil_ = 0;   // motion before this tick is the warp of taking the mouse
    glm::vec2 cursor_{-1.0f};
    glm::vec2 look_{0.0f};  // virtual cursor while captured, so look deltas keep flowing
};

}  // namespace ct
