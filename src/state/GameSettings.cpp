/*
 * Keeps the player's settings in the preferences store and pushes them into the audio groups,
 * input, key bindings, window and interface scale. A default is stored as a missing key, so get
 * falls back to the table and dropping a key amounts to resetting it. load has to run before the
 * values are relied on, since it removes entries that do not fit and get does not check ranges
 * itself. Later changes go through set, bindKey and resetKeys, which update the store, make the
 * change take effect and save.
 */
#include "state/GameSettings.h"

#include <algorithm>
#include <map>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"

namespace ct {

const std::vector<GameSettings::Size>& GameSettings::windowSizes() {
    static const std::vector<Size> sizes = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};
    return sizes;
}

const std::vector<GameSettings::Setting>& GameSettings::table() {
    // The upper bound of windowSize follows the list, so four sizes allow 0 to 3; the default
    // index 1 is 1280 x 720.
    static const std::vector<Setting> settings = {
        {"musicVolume", "Music volume", 100, 0, 100, 10, false},
        {"effectsVolume", "Effects volume", 100, 0, 100, 10, false},
        {"mouseSensitivity", "Mouse sensitivity", 100, 20, 300, 20, false},
        {"invertLook", "Invert mouse look", 0, 0, 1, 1, true},
        {"fullscreen", "Full screen", 0, 0, 1, 1, true},
        {"windowSize", "Window size", 1, 0, static_cast<int>(windowSizes().size()) - 1, 1, false},
        {"hudScale", "HUD and text size", 100, 80, 140, 10, false},
    };
    return settings;
}

const GameSettings::Setting* GameSettings::find(const std::string& name) {
    for (const Setting& s : table())
        if (s.name == name) return &s;
    return nullptr;
}

int GameSettings::get(Engine& e, const std::string& name) {
    const Setting* s = find(name);
    return s ? e.prefs().getInt(storeKey(name), s->def) : 0;
}

std::string GameSettings::shown(const std::string& name, int value) {
    const Setting* s = find(name);
    if (!s) return "";
    if (s->yesNo) return value ? "On" : "Off";
    if (name == "windowSize") {
        // A caller may pass any number, so the index is clamped first: 9 becomes 3 and reads 1920
        // x 1080.
        const Size& z = windowSizes()[static_cast<size_t>(std::clamp(value, s->lo, s->hi))];
        return std::to_string(z.width) + " x " + std::to_string(z.height);
    }
    return std::to_string(value) + "%";
}

void GameSettings::apply(Engine& e, const std::string& name, int value) {
    if (name == "musicVolume") {
        AudioSystem::of(e).setGroupVolume(AudioSystem::Group::Music,
                                          static_cast<float>(value) / 100.0f);
    } else if (name == "effectsVolume") {
        AudioSystem::of(e).setGroupVolume(AudioSystem::Group::Effects,
                                          static_cast<float>(value) / 100.0f);
    } else if (name == "mouseSensitivity" || name == "invertLook") {
        Input& in = Input::get();
        // Both look settings go in together and are read from the store, not from value, so the
        // store must be written before apply is called. The display pair below works the same way.
        in.setLook(static_cast<float>(get(e, "mouseSensitivity")) / 100.0f,
                   get(e, "invertLook") != 0);
    } else if (name == "fullscreen" || name == "windowSize") {
        // The index is not clamped here; load and set keep the stored one in range.
        const Size& z = windowSizes()[static_cast<size_t>(get(e, "windowSize"))];
        e.app().requestDisplay({get(e, "fullscreen") != 0, z.width, z.height});
    } else if (name == "hudScale") {
        UiSystem::get().setHudScale(static_cast<float>(value) / 100.0f);
    }
}

void GameSettings::load(Engine& e) {
    Prefs& prefs = e.prefs();
    auto fallBack = [&](const std::string& key, const std::string& why, const std::string& def) {
        logError("setting '" + key + "' " + why + "; using the default (" + def + ")");
        prefs.deleteKey(key);
    };
    for (const Setting& s : table()) {
        const std::string key = storeKey(s.name);
        if (!prefs.hasKey(key)) continue;
        const int v = prefs.getInt(key, s.def);
        if (s.yesNo && v != 0 && v != 1)
            fallBack(key, "holds " + std::to_string(v) + ", not a yes (1) or no (0)",
                     shown(s.name, s.def));
        else if (v < s.lo || v > s.hi)
            fallBack(key,
                     "holds " + std::to_string(v) + ", outside " + std::to_string(s.lo) + " to " +
                         std::to_string(s.hi),
                     shown(s.name, s.def));
    }
    // Keys: each stored one must name a key that may be bound; then no two
    // actions may end on one key (a stored one that would gives way).
    KeyBindings& keys = KeyBindings::get();
    // Bindings start from the defaults, so one left from an earlier load cannot survive.
    keys.reset();
    std::map<std::string, std::string> moved;
    for (const KeyAction& a : KeyBindings::actions()) {
        const std::string key = bindingKey(a.id);
        if (!prefs.hasKey(key)) continue;
        const int code = prefs.getInt(key, 0);
        const std::string name = KeyBindings::keyOfCode(code);
        const std::string def = KeyBindings::displayName(a.defaultKey);
        if (name.empty())
            fallBack(key, "holds " + std::to_string(code) + ", which names no key", def);
        else if (std::string r = KeyBindings::reservedWhy(name); !r.empty())
            fallBack(key, "holds " + KeyBindings::displayName(name) + ", which " + r, def);
        else
            moved[a.id] = name;
    }
    auto finalKey = [&](const KeyAction& a) {
        auto it = moved.find(a.id);
        return it == moved.end() ? a.defaultKey : it->second;
    };
    // Counts actions per final key, defaults included. If two actions are stored on one key, both
    // give way; if a stored key is another action's standing default, only the stored one does.
    std::map<std::string, int> users;
    for (const KeyAction& a : KeyBindings::actions()) ++users[finalKey(a)];
    for (const KeyAction& a : KeyBindings::actions())
        if (moved.count(a.id) && users[finalKey(a)] > 1)
            fallBack(
                bindingKey(a.id),
                "holds " + KeyBindings::displayName(finalKey(a)) + ", which another action has",
                KeyBindings::displayName(a.defaultKey));
    std::map<std::string, std::string> kept;
    for (const auto& [id, key] : moved)
        if (users[key] == 1) kept[id] = key;
    std::string why;
    // For example, action 1 is stored on the default of action 2, and action 2 on the default of
    // action 3. Action 2 shares its key with action 3 and gives way, while action 1 counts as
    // alone on its key; with action 2 back on its default, the two collide.
    if (!keys.assign(kept, &why)) {
        // A default taken by a stored key whose own action gave way: start over on defaults.
        logError("settings: the stored keys do not fit together (" + why +
                 "); every key is back on its default");
        // Moved keys that were not kept have already been dropped above, so this clears the rest.
        for (const auto& [id, key] : kept) prefs.deleteKey(bindingKey(id));
    }
    // Runs after every check because applying fullscreen also reads windowSize; done inside the
    // first loop, a stored index of 9 would be used before it was dropped.
    for (const Setting& s : table()) apply(e, s.name, get(e, s.name));
}

bool GameSettings::set(Engine& e, const std::string& name, int value) {
    const Setting* s = find(name);
    if (!s) return false;
    // Out-of-range values are pulled in, not refused: hudScale 200 is kept as 140. The step is not
    // enforced, so 85 stays 85.
    value = std::clamp(value, s->lo, s->hi);
    if (value == s->def)
        e.prefs().deleteKey(storeKey(name));
    else
        e.prefs().setInt(storeKey(name), value);
    apply(e, name, value);
    e.prefs().save();
    return true;
}

bool GameSettings::bindKey(Engine& e, const std::string& action, const std::string& key,
                           std::string* why) {
    KeyBindings& keys = KeyBindings::get();
    // A refused rebind returns before the store is touched, so a failed attempt leaves the saved
    // key as it was.
    if (!keys.rebind(action, key, why)) return false;
    const KeyAction* a = KeyBindings::action(action);
    if (key == a->defaultKey)
        e.prefs().deleteKey(bindingKey(action));
    else
        e.prefs().setInt(bindingKey(action), KeyBindings::codeOf(key));
    e.prefs().save();
    return true;
}

void GameSettings::resetKeys(Engine& e) {
    KeyBindings::get().reset();
    for (const KeyAction& a : KeyBindings::actions()) e.prefs().deleteKey(bindingKey(a.id));
    e.prefs().save();
}

}  // namespace ct
