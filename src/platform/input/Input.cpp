/*
 * Turns key, pointer and axis events into one steady picture per frame. Key, pointer and scroll
 * feeds queue an event and record it on the engine's tape; beginFrame then drains the queue in
 * order into the held keys, held pointers and per-frame sets, and the key and pointer readers look
 * only at that state. Console holds wait in their own map and are copied over at the end of
 * beginFrame. Pointer lock and virtual axes skip the queue and count at once.
 */
#include "platform/input/Input.h"

#include "platform/input/KeyBindings.h"

#include <algorithm>
#include <cctype>

namespace ct {

Input& Input::get() {
    Engine& e = engine();
    if (auto* s = e.system<Input>()) return *s;
    return e.addSystem(std::make_unique<Input>());
}

// Lower-cases, then trims spaces, then looks up the alias, in that order because the alias table
// holds only lower-case, trimmed names: " Enter " ends as "return".
std::string Input::normalizeKey(const std::string& name) {
    std::string k;
    for (char c : name) k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!k.empty() && k.back() == ' ') k.pop_back();
    while (!k.empty() && k.front() == ' ') k.erase(k.begin());
    static const std::map<std::string, std::string> aliases = {
        {"esc", "escape"},       {"back", "escape"},     {"up arrow", "up"},
        {"uparrow", "up"},       {"down arrow", "down"}, {"downarrow", "down"},
        {"left arrow", "left"},  {"leftarrow", "left"},  {"right arrow", "right"},
        {"rightarrow", "right"}, {"enter", "return"},
    };
    if (auto it = aliases.find(k); it != aliases.end()) return it->second;
    return k;
}

// Compares the name as given, so it must be normalized first: "return" is found, "Enter" is not.
bool Input::isKnownKey(const std::string& name) {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {
            "escape",     "space",    "return",   "tab",        "backspace",   "delete",
            "insert",     "home",     "end",      "page up",    "page down",   "up",
            "down",       "left",     "right",    "left shift", "right shift", "left ctrl",
            "right ctrl", "left alt", "right alt"};
        for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i) k.insert("f" + std::to_string(i));
        return k;
    }();
    return keys.count(name) != 0;
}

// ---- reading ---------------------------------------------------------------

// Scripts ask about keys every frame and mostly none is held: skip the name work then.
bool Input::getKey(const std::string& name) const {
    return !keys_.empty() && keys_.count(normalizeKey(name)) != 0;
}
bool Input::getKeyDown(const std::string& name) const {
    return !down_.empty() && down_.count(normalizeKey(name)) != 0;
}
bool Input::getKeyUp(const std::string& name) const {
    return !up_.empty() && up_.count(normalizeKey(name)) != 0;
}

// Touches can share button 0, so the button stays held until the last pointer on it lifts.
bool Input::getMouseButton(int button) const {
    for (auto& [id, h] : pointers_)
        if (h.button == button) return true;
    return false;
}
// A pointer pressed and released within one batch puts its button in both sets, though it no
// longer holds it.
bool Input::getMouseButtonDown(int button) const { return buttonsDown_.count(button) != 0; }
bool Input::getMouseButtonUp(int button) const { return buttonsUp_.count(button) != 0; }

bool Input::pointer(int id, glm::vec2* position) const {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return false;
    if (position) *position = it->second.position;
    return true;
}

// Sets `known` so that a built-in axis resting at 0 can be told from a name that is not built in.
// Opposite keys cancel: right and left together give 1 - 1 = 0.
float Input::builtinAxis(const std::string& name, bool* known) const {
    *known = true;
    // The arrows always walk; the letters are the player's to move.
    auto key = [&](const char* arrow, const char* action) {
        if (keys_.empty()) return 0.0f;
        // An arrow and its letter held together still count as 1, not 2.
        return (keys_.count(arrow) || keys_.count(KeyBindings::get().key(action))) ? 1.0f : 0.0f;
    };
    if (name == "Horizontal") return key("right", "walkRight") - key("left", "walkLeft");
    if (name == "Vertical") return key("up", "walkForward") - key("down", "walkBack");
    if (name == "Mouse X") return delta_.x * 0.1f * lookScale_;
    if (name == "Mouse Y") return delta_.y * 0.1f * lookScale_ * (invertLook_ ? -1.0f : 1.0f);
    if (name == "Mouse ScrollWheel") return scroll_ * 0.1f;
    *known = false;
    return 0.0f;
}

// Pending holds count too, so an axis the console has just held is known before its value takes
// effect next frame.
bool Input::hasAxis(const std::string& name) const {
    bool known = false;
    builtinAxis(name, &known);
    return known || holds_.count(name) || pendingHolds_.count(name) || virtual_.count(name);
}

// A hold wins even at 0; a virtual axis wins only while it is not 0, so a joystick at rest leaves
// "Horizontal" to the keys.
float Input::getAxis(const std::string& name) const {
    if (auto it = holds_.find(name); it != holds_.end()) return it->second;
    auto v = virtual_.find(name);
    if (v != virtual_.end() && v->second != 0.0f) return v->second;
    bool known = false;
    float b = builtinAxis(name, &known);
    // The insert succeeds once per name, so a script reading a missing axis each frame logs a
    // single error. A defined virtual axis at 0 is not an error.
    if (!known && v == virtual_.end() && warned_.insert(name).second)
        logError("Input axis '" + name + "' is not set up");
    return b;
}

// ---- feeding ---------------------------------------------------------------

namespace {
using Kind = TapeEntry::Kind;
void tape(Kind kind, const std::string& text, int id = 0, int button = 0, glm::vec2 p = {}) {
    if (Engine::exists()) engine().toTape({kind, text, {}, id, button, p.x, p.y});
}
}  // namespace

void Input::keyDown(const std::string& name) {
    queue_.push_back({Event::KeyDown, normalizeKey(name)});
    tape(Kind::KeyDown, queue_.back().key);
}
void Input::keyUp(const std::string& name) {
    queue_.push_back({Event::KeyUp, normalizeKey(name)});
    tape(Kind::KeyUp, queue_.back().key);
}
// beginFrame takes both from one batch, so for a key not yet held getKeyDown and getKeyUp are true
// that frame but getKey is false.
void Input::tapKey(const std::string& name) {
    keyDown(name);
    keyUp(name);
}
void Input::pointerDown(int id, int button, glm::vec2 p) {
    queue_.push_back({Event::Down, {}, id, button, p});
    tape(Kind::PointerDown, {}, id, button, p);
}
// The button 0 passed here is only a filler: beginFrame uses the button stored when the pointer
// went down.
void Input::pointerMove(int id, glm::vec2 p) {
    queue_.push_back({Event::Move, {}, id, 0, p});
    tape(Kind::PointerMove, {}, id, 0, p);
}
void Input::pointerUp(int id, glm::vec2 p) {
    queue_.push_back({Event::Up, {}, id, 0, p});
    tape(Kind::PointerUp, {}, id, 0, p);
}
void Input::mouseMove(glm::vec2 p) {
    queue_.push_back({Event::Hover, {}, 0, 0, p});
    tape(Kind::Hover, {}, 0, 0, p);
}
void Input::placePointer(glm::vec2 p) {
    queue_.push_back({Event::Place, {}, 0, 0, p});
    tape(Kind::Place, {}, 0, 0, p);
}
void Input::scroll(float notches) {
    Event e{Event::Scroll};
    e.amount = notches;
    queue_.push_back(e);
    tape(Kind::Scroll, {}, 0, 0, {notches, 0.0f});
}
void Input::setPointerLocked(bool locked) {
    if (locked == locked_) return;
    locked_ = locked;
    tape(Kind::PointerLock, {}, locked ? 1 : 0);
}
void Input::holdAxis(const std::string& name, float value) {
    pendingHolds_[name] = value;
    tape(Kind::Hold, name, 0, 0, {value, 0.0f});
}
void Input::releaseAxis(const std::string& name) {
    pendingHolds_.erase(name);
    tape(Kind::Release, name);
}
void Input::setPadAxis(const std::string& name, float value) {
    // Shares the map with setVirtualAxis, so the last writer wins; this one is also put on the
    // tape.
    virtual_[name] = value;
    tape(Kind::PadAxis, name, 0, 0, {value, 0.0f});
}

// emplace leaves an existing value alone, so defining an axis again does not reset it.
void Input::defineAxis(const std::string& name) { virtual_.emplace(name, 0.0f); }
void Input::setVirtualAxis(const std::string& name, float value) { virtual_[name] = value; }

// Differences add up over a frame: x going 10, 15, 12 gives 5 - 3 = 2. With `counts` false the
// position jumps and the delta stays.
void Input::moveTo(glm::vec2 p, bool counts) {
    if (counts) delta_ += p - position_;
    position_ = p;
}

void Input::beginFrame() {
    down_.clear();
    up_.clear();
    events_.clear();
    buttonsDown_.clear();
    buttonsUp_.clear();
    delta_ = glm::vec2(0.0f);
    scroll_ = 0.0f;
    lockRequested_ = false;
    // Take the queue first: a handler that feeds more input lands in the next frame.
    std::vector<Event> queue;
    queue.swap(queue_);
    for (const Event& e : queue) {
        switch (e.kind) {
            case Event::KeyDown:
                // A repeated key-down for a held key inserts nothing, so key repeat does not show
                // as a new press.
                if (keys_.insert(e.key).second) down_.insert(e.key);
                break;
            case Event::KeyUp:
                if (keys_.erase(e.key)) up_.insert(e.key);
                break;
            case Event::Down:
                if (pointers_.count(e.id)) break;  // already held: a lost release
                pointers_[e.id] = {e.button, e.position};
                buttonsDown_.insert(e.button);
                // A new touch may land far from the last position; counting that jump would swing
                // the view.
                moveTo(e.position, false);
                events_.push_back({e.id, e.button, PointerPhase::Began, e.position});
                break;
            case Event::Move: {
                auto it = pointers_.find(e.id);
                if (it == pointers_.end()) break;
                it->second.position = e.position;
                moveTo(e.position, true);
                events_.push_back({e.id, it->second.button, PointerPhase::Moved, e.position});
                break;
            }
            case Event::Up: {
                auto it = pointers_.find(e.id);
                if (it == pointers_.end()) break;
                const int button = it->second.button;
                pointers_.erase(it);
                buttonsUp_.insert(button);
                moveTo(e.position, true);
                events_.push_back({e.id, button, PointerPhase::Ended, e.position});
                break;
            }
            case Event::Hover:
                moveTo(e.position, true);
                break;
            case Event::Place:
                moveTo(e.position, false);
                break;
            case Event::Scroll:
                scroll_ += e.amount;
                break;
        }
    }
    // The whole map is replaced, so a released axis drops out here.
    holds_ = pendingHolds_;
}

}  // namespace ct
