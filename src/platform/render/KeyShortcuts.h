#pragma once
#include <string>
#include <vector>

namespace ct {

class Button;

// The keyboard and the controller press the same on-screen buttons a touch
// would: each key stands for the operations its buttons are bound to (E for
// entering or leaving a car, Q and R for the weapons, G for a grenade, Space
// for the attack, Enter for a dialogue or objective box, Esc for pause and
// resume). A key presses the topmost button on screen that takes presses and
// calls one of them.
class KeyShortcuts {
public:
    // The operations a key stands for; empty for keys that press nothing.
    static const std::vector<std::string>& operationsFor(const std::string& key);
    // The button `key` would press now, or null.
    static Button* target(const std::string& key);
    // Presses it; false when the key pressed nothing.
    static bool press(const std::string& key);
};

}  // namespace ct
