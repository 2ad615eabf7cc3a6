#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

// A thing the player does with a key ("attack"), with the key it starts on.
struct KeyAction {
    std::string id;
    std::string label;
    std::string defaultKey;
};

// Which key does what: the one place the input code, the window and the game's
// key map ask. The actions and their first keys are fixed for the program
// (the four walking directions here, the rest by the game); the keys in force
// belong to the running engine, so the player can move an action to another
// key. Every action has exactly one key and no key serves two actions.
class KeyBindings : public System {
public:
    // The running engine's bindings, added on first use (all on their defaults).
    static KeyBindings& get();

    // Adds an action, or gives an existing one a new label and first key.
    static void define(const std::string& id, const std::string& label,
                       const std::string& defaultKey);
    // In the order they were defined (the settings page lists them so).
    static const std::vector<KeyAction>& actions();
    static const KeyAction* action(const std::string& id);

    // The key of an action now; "" for an action nobody defined.
    const std::string& key(const std::string& id) const;
    // The action on a key; "" when it does nothing.
    std::string actionOn(const std::string& key) const;
    // Moves `id` to `key` (a normalized key name). Refused, with the reason
    // in `why`, for an unknown action or key, a key kept for the menus and the
    // developer, and a key another action holds.
    bool rebind(const std::string& id, const std::string& key, std::string* why = nullptr);
    // Puts every action of `moves` on its key and the others on their first
    // keys, all at once (a swap of two keys is one step); refused as a whole,
    // with the reason, when the result would break a rule of rebind.
    bool assign(const std::map<std::string, std::string>& moves, std::string* why = nullptr);
    // Every action back on its first key.
    void reset() { keys_.clear(); }

    // Why a key can never be bound ("" when it can).
    static std::string reservedWhy(const std::string& key);
    // Stable numbers for keys, for stores that keep numbers: 0 for a key that has none.
    static int codeOf(const std::string& key);
    static std::string keyOfCode(int code);
    // How a key is written for the player: "W", "Space", "Enter", "F5".
    static std::string displayName(const std::string& key);

private:
    std::map<std::string, std::string> keys_;  // actions moved off their first key
};

}  // namespace ct
