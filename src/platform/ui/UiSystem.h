#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/ScreenRect.h"

namespace ct {

class Button;
class Canvas;

// One object of a screen canvas, placed for a window size.
struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    ScreenRect rect;
};

// A button that takes presses now, with what a press would call.
struct ButtonListing {
    Button* button = nullptr;
    std::string path;
    std::vector<std::string> calls;
};

// Presses, listings and hit tests over the UI on screen. Touches and clicks
// from the window arrive through Input; each frame a pointer that goes down
// and comes up again over the same button presses it, as a tap does.
class UiSystem : public System {
public:
    // The running engine's UI system, added on first use.
    static UiSystem& get();

    // Refuses (false, with the reason) a button that is gone, hidden,
    // disabled or not interactable; otherwise runs its bindings.
    bool press(Button& b, std::string* why = nullptr);
    // Every button on screen that takes presses, in scene order.
    std::vector<ButtonListing> buttons() const;
    // The same buttons without their listings' texts (for a player that
    // looks every frame).
    std::vector<Button*> pressable() const;

    // Every active object of the screen canvases, back to front: canvases by
    // rising sort order, each tree parents before children.
    std::vector<UiElement> layout(glm::vec2 window) const;
    std::vector<UiElement> layout() const { return layout(window_); }
    // The button a touch at `point` (pixels from the bottom left) would press:
    // the topmost element that takes touches decides; null when it belongs to
    // no clickable button, so a panel shields the buttons under it.
    Button* hitTest(glm::vec2 point, glm::vec2 window) const;
    Button* hitTest(glm::vec2 point) const { return hitTest(point, window_); }

    // The window keeps this in step with its size; headless runs use 1280x720.
    glm::vec2 windowSize() const { return window_; }
    void setWindowSize(glm::vec2 s);

    // The player's HUD and text scale: screen canvases with a reference size
    // draw this much larger (1 as designed), anchored as before.
    float hudScale() const { return hudScale_; }
    void setHudScale(float s) { hudScale_ = s > 0.0f ? s : 1.0f; }

    void lateUpdate() override;
    void sceneUnloading() override { pressedDown_.clear(); }

private:
    struct Down {
        int pointer;
        Ref<Button> button;
    };
    glm::vec2 window_{1280.0f, 720.0f};
    float hudScale_ = 1.0f;
    std::vector<Down> pressedDown_;
};

}  // namespace ct
