#pragma once
#include <string>
#include <vector>

namespace ct {

class Button;
struct ClickBinding;

// The keyboard and the controller press the same on-screen buttons a touch
// would: each key stands for some of the operations buttons are bound to, and
// presses the topmost button on screen that a tap would press and that calls
// one of them. An operation is a method name, or a name and the one argument
// it must be called with ("toggle 0"). The game registers which operations each key stands for; the
// engine knows none of them.
class KeyShortcuts {
public:
    // Key `key` (an input key name) stands for these operations from now on,
    // in place of what it stood for; an empty list unbinds it.
    static void bind(const std::string& key, std::vector<std::string> operations);
    // The action `action` of KeyBindings stands for these operations: its key
    // presses them, whichever key the player gave it.
    static void bindAction(const std::string& action, std::vector<std::string> operations);
    static std::vector<std::string> actionOperations(const std::string& action);
    // The operations a key stands for; empty for keys that press nothing. A key
    // bound directly answers with its own list, else its action's.
    static std::vector<std::string> operationsFor(const std::string& key);
    // Every key that stands for something, in name order (for the help pages).
    static std::vector<std::string> boundKeys();
    // The button `key` would press now, or null.
    static Button* target(const std::string& key);
    // Presses it; false when the key pressed nothing.
    static bool press(const std::string& key);
    // Presses the topmost button on screen that a tap would press and that
    // lists `key` among its own keys (Button::keys); false when none does.
    // A claimed press is the key's whole effect: the window keeps it from
    // the game.
    static bool claim(const std::string& key);
    // Whether a button's call is the operation `op`.
    static bool matches(const std::string& op, const ClickBinding& binding);
};

}  // namespace ct
