#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace ct {

enum class PointerPhase { Began, Moved, Ended };

// A touch or mouse button this frame. Mouse buttons use their button number
// as id; the window gives touches ids of 100 and up, all on button 0.
struct PointerEvent {
    int id = 0;
    int button = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f};  // pixels from the bottom left, like the UI
};

// Keys, pointer buttons, pointer position and axes, as they stand this frame.
// The window and the console feed events at any time; they take effect when
// the next frame starts (frame step 1), so every script of a frame sees the
// same input and a key released shows as released for exactly one frame.
//
// Key names are lower case ("escape", "space", "a", "up", "down", "left",
// "right"); the phone's back key is "escape". Axes: "Horizontal" and
// "Vertical" (arrow keys and the walking keys of KeyBindings, WASD at first),
// "Mouse X" and "Mouse Y" (pointer movement this frame, 0.1 per pixel times
// the look scale), "Mouse ScrollWheel" (0.1 per step of the wheel), and named
// virtual axes (the on-screen joystick). An axis held by the console wins over
// everything else until it is changed or released.
class Input : public System {
public:
    // The running engine's input, added on first use.
    static Input& get();

    // ---- what scripts read -------------------------------------------------
    bool getKey(const std::string& name) const;      // held
    bool getKeyDown(const std::string& name) const;  // went down this frame
    bool getKeyUp(const std::string& name) const;    // came up this frame
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return position_; }
    float getAxis(const std::string& name) const;
    bool hasAxis(const std::string& name) const;

    // True while the window holds the mouse for looking round: every move of
    // it turns the view, with no button held (the "Mouse X"/"Mouse Y" axes).
    bool pointerLocked() const { return locked_; }
    // Asked each frame by whatever wants the mouse for looking (the on-foot
    // camera while the game is played); the window locks the mouse while some
    // frame asked for it and frees it for the cursor the first frame none did.
    void requestPointerLock() { lockRequested_ = true; }
    bool pointerLockRequested() const { return lockRequested_; }

    // The keys that went down this frame (a key-capture box waits for one).
    const std::set<std::string>& keysDown() const { return down_; }

    // The player's look settings: "Mouse X" and "Mouse Y" are scaled by
    // `scale`, and "Mouse Y" turns the other way when `invert` is set.
    void setLook(float scale, bool invert) {
        lookScale_ = scale;
        invertLook_ = invert;
    }
    float lookScale() const { return lookScale_; }
    bool lookInverted() const { return invertLook_; }

    // Pointer events of this frame, in the order they came.
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    // Where pointer `id` is while it is held; false when it is not.
    bool pointer(int id, glm::vec2* position = nullptr) const;

    // ---- feeding: the window and the console --------------------------------
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    // Down and up in the same coming frame, like a quick tap (console `key`).
    void tapKey(const std::string& name);
    void pointerDown(int id, int button, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position);
    // Cursor movement with no button held.
    void mouseMove(glm::vec2 position);
    // The cursor put somewhere without moving it there (the window taking
    // the mouse): no "Mouse X"/"Mouse Y" for the jump.
    void placePointer(glm::vec2 position);
    void scroll(float notches);
    // The window tells whether it holds the mouse (see pointerLocked).
    void setPointerLocked(bool locked);
    // Holds an axis at a value from the next frame until changed (console `axis`).
    void holdAxis(const std::string& name, float value);
    void releaseAxis(const std::string& name);

    // ---- virtual axes: on-screen controls write these at once ---------------
    void defineAxis(const std::string& name);
    void setVirtualAxis(const std::string& name, float value);
    // The same for a game pad's stick, which comes from outside the frames.
    void setPadAxis(const std::string& name, float value);

    static std::string normalizeKey(const std::string& name);
    // Whether a (normalized) name is a key a keyboard or phone has.
    static bool isKnownKey(const std::string& name);

    void beginFrame() override;

private:
    struct Event {
        enum Kind { KeyDown, KeyUp, Down, Move, Up, Hover, Place, Scroll } kind;
        std::string key;
        int id = 0;
        int button = 0;
        glm::vec2 position{0.0f};
        float amount = 0.0f;
    };
    struct Held {
        int button;
        glm::vec2 position;
    };
    float builtinAxis(const std::string& name, bool* known) const;
    void moveTo(glm::vec2 p, bool counts);

    std::vector<Event> queue_;
    std::map<std::string, float> pendingHolds_;

    std::set<std::string> keys_, down_, up_;
    std::map<int, Held> pointers_;
    std::vector<PointerEvent> events_;
    std::set<int> buttonsDown_, buttonsUp_;
    glm::vec2 position_{0.0f}, delta_{0.0f};
    float scroll_ = 0.0f;
    bool locked_ = false, lockRequested_ = false;
    float lookScale_ = 1.0f;
    bool invertLook_ = false;
    std::map<std::string, float> holds_;
    std::map<std::string, float> virtual_;
    mutable std::set<std::string> warned_;
};

}  // namespace ct
