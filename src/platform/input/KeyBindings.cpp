/*
 * Answers which key does what from two layers: a registry of actions with their first keys, shared
 * by the whole program, and the engine's own keys_, which stores only actions moved elsewhere.
 * key() merges the two and actionOn() searches the merged result. rebind() moves one action after
 * checking it; assign() replaces the whole layout and puts the old one back on failure. Key codes
 * are for stores.
 */
#include "platform/input/KeyBindings.h"

#include <cctype>

#include "platform/input/Input.h"

namespace ct {

namespace {

std::vector<KeyAction>& registry() {
    // Walking is read by the input's own axes, so it is known before any game registers.
    static std::vector<KeyAction> all = {
        {"walkForward", "Walk forward", "w"},
        {"walkBack", "Walk back", "s"},
        {"walkLeft", "Walk left", "a"},
        {"walkRight", "Walk right", "d"},
    };
    return all;
}

// The numbers are kept in stores: only ever append to this list.
const std::vector<std::string>& codedKeys() {
    // With codes counted from 1, letters take 1-26, digits 27-36, the named keys 37-57 and f1 to
    // f12 58-69.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (char c = 'a'; c <= 'z'; ++c) k.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
        for (const char* n :
             {"escape",     "space",    "return",   "tab",        "backspace",   "delete",
              "insert",     "home",     "end",      "page up",    "page down",   "up",
              "down",       "left",     "right",    "left shift", "right shift", "left ctrl",
              "right ctrl", "left alt", "right alt"})
            k.emplace_back(n);
        for (int i = 1; i <= 12; ++i) k.push_back("f" + std::to_string(i));
        return k;
    }();
    return keys;
}

}  // namespace

KeyBindings& KeyBindings::get() {
    Engine& e = engine();
    if (auto* s = e.system<KeyBindings>()) return *s;
    return e.addSystem(std::make_unique<KeyBindings>());
}

// An existing action keeps its place in the list and any key the player gave it. Adding one may
// move the list in memory, so don't keep pointers from action() across this call.
void KeyBindings::define(const std::string& id, const std::string& label,
                         const std::string& defaultKey) {
    for (KeyAction& a : registry())
        if (a.id == id) {
            a.label = label;
            a.defaultKey = defaultKey;
            return;
        }
    registry().push_back({id, label, defaultKey});
}

const std::vector<KeyAction>& KeyBindings::actions() { return registry(); }

const KeyAction* KeyBindings::action(const std::string& id) {
    for (const KeyAction& a : registry())
        if (a.id == id) return &a;
    return nullptr;
}

// The reference points into keys_, the registry or a static empty string, so rely on it only until
// the bindings or actions change.
const std::string& KeyBindings::key(const std::string& id) const {
    static const std::string none;
    if (auto it = keys_.find(id); it != keys_.end()) return it->second;
    const KeyAction* a = action(id);
    return a ? a->defaultKey : none;
}

// Compares the keys in force: with walkForward moved to "i" and nothing else on "w", "w" gives "".
std::string KeyBindings::actionOn(const std::string& k) const {
    if (k.empty()) return "";
    for (const KeyAction& a : registry())
        if (key(a.id) == k) return a.id;
    return "";
}

std::string KeyBindings::reservedWhy(const std::string& k) {
    if (k == "up" || k == "down" || k == "left" || k == "right")
        return "the arrow keys always walk and move through the menus";
    if (k == "tab") return "Tab moves through the menus";
    if (k == "f1" || k == "f3" || k == "f11")
        return displayName(k) + " is kept for the developer keys";
    return "";
}

bool KeyBindings::rebind(const std::string& id, const std::string& k, std::string* why) {
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const KeyAction* a = action(id);
    if (!a) return refuse("there is no action '" + id + "'");
    if (!Input::isKnownKey(k) || codeOf(k) == 0) return refuse("'" + k + "' is not a key");
    if (std::string r = reservedWhy(k); !r.empty())
        return refuse(displayName(k) + " cannot be used: " + r);
    const std::string holder = actionOn(k);
    // Giving an action the key it already has is accepted.
    if (!holder.empty() && holder != id)
        return refuse(displayName(k) + " is already " + action(holder)->label);
    // Only differences are stored, so an action back on its first key follows a later define().
    if (k == a->defaultKey)
        keys_.erase(id);
    else
        keys_[id] = k;
    return true;
}

// Duplicates are checked only once all moves are in, which lets walkLeft take "d" while walkRight
// takes "a".
bool KeyBindings::assign(const std::map<std::string, std::string>& moves, std::string* why) {
    const std::map<std::string, std::string> before = keys_;
    keys_.clear();
    for (const auto& [id, k] : moves) {
        if (!action(id) || !Input::isKnownKey(k) || codeOf(k) == 0 || !reservedWhy(k).empty()) {
            keys_ = before;
            // rebind makes the same tests before it changes anything, so it is sure to refuse here
            // and fill in the reason.
            return rebind(id, k, why);  // says why
        }
        if (k != action(id)->defaultKey) keys_[id] = k;
    }
    std::map<std::string, std::string> holder;
    for (const KeyAction& a : registry()) {
        // emplace keeps the first action on a key, so `it` names the one already there when a
        // second turns up.
        auto [it, fresh] = holder.emplace(key(a.id), a.label);
        if (!fresh) {
            if (why)
                *why = displayName(key(a.id)) + " would be both " + it->second + " and " + a.label;
            keys_ = before;
            return false;
        }
    }
    return true;
}

int KeyBindings::codeOf(const std::string& k) {
    const auto& keys = codedKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == k) return static_cast<int>(i) + 1;
    return 0;
}

std::string KeyBindings::keyOfCode(int code) {
    const auto& keys = codedKeys();
    return code >= 1 && code <= static_cast<int>(keys.size()) ? keys[code - 1] : "";
}

// Each word gets a capital, so "left shift" becomes "Left Shift".
std::string KeyBindings::displayName(const std::string& k) {
    if (k == "return") return "Enter";
    if (k == "escape") return "Esc";
    if (k.empty()) return "-";
    std::string out;
    bool start = true;
    for (char c : k) {
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = c == ' ';
    }
    return out;
}

}  // namespace ct
