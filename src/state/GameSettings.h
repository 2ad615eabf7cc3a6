#pragma once
#include <string>
#include <vector>

namespace ct {

class Engine;

// The player's settings: kept in the preferences store under "settings.",
// checked when read (a value of the wrong kind, out of range or naming no key
// falls back to its default with one log line naming the key, and is dropped
// from the store) and applied at once to the mixer, the look, the key
// bindings, the window and the HUD.
class GameSettings {
public:
    struct Setting {
        std::string name;  // "musicVolume"; the store's key is "settings.musicVolume"
        std::string label;
        int def, lo, hi, step;
        bool yesNo;  // 0 or 1 only: a switch, not a number
    };
    // Every number setting, in the order the settings page shows them.
    static const std::vector<Setting>& table();
    static const Setting* find(const std::string& name);
    static std::string storeKey(const std::string& name) { return "settings." + name; }
    static std::string bindingKey(const std::string& action) { return "settings.key." + action; }

    // Reads every setting from the engine's store, dropping the ones that do
    // not fit, and applies them all.
    static void load(Engine& e);
    // The value in force.
    static int get(Engine& e, const std::string& name);
    // Stores (clamped to the range), applies and saves; false for an unknown name.
    static bool set(Engine& e, const std::string& name, int value);
    // `value` as the player reads it ("80%", "On", "1600 x 900").
    static std::string shown(const std::string& name, int value);
    // Moves an action to a key, stores and saves; refused with the reason.
    static bool bindKey(Engine& e, const std::string& action, const std::string& key,
                        std::string* why);
    // Every key back on its default, stored and saved.
    static void resetKeys(Engine& e);

    // The window sizes the page offers, by index.
    struct Size {
        int width, height;
    };
    static const std::vector<Size>& windowSizes();

private:
    static void apply(Engine& e, const std::string& name, int value);
};

}  // namespace ct
