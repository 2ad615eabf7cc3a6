#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"

namespace ct {

// Lets the keyboard and a gamepad walk the buttons on screen: the arrow keys
// (the pad's d-pad, or its stick) move the focus to the nearest button that
// way, Tab to the next one, and Enter or Space (the pad's A and B) press it.
// Only buttons a touch could reach count: a panel over the screen keeps the
// focus on its own buttons. Scenes that want it carry one; with
// `whilePausedOnly` it wakes only while the game clock stands (end and pause
// panels over play, whose keys belong to the hero otherwise).
class ButtonNavigator : public Component {
public:
    bool whilePausedOnly = false;

    static void reflect(TypeBuilder<ButtonNavigator>& t);

    void update() override;
    void onDisable() override;

    // The button with the focus now, or null (drawn with a ring in the window).
    static Button* focused();

    // The buttons a touch could press now, front to back.
    static std::vector<Button*> reachable();
    // From `from`, the nearest reachable button in direction `dir` (screen
    // pixels, y up), or null.
    static Button* neighbour(Button& from, glm::vec2 dir);

private:
    void moveFocus(glm::vec2 dir);
    void focusNext();
    float stickLatch_ = 0.0f;  // the stick must come back before it moves the focus again
};

}  // namespace ct
