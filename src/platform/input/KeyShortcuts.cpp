/*
 * Lets a key stand in for a click: a program-wide table gives each key a list of operation names,
 * and press() finds the topmost clickable button whose click bindings name one of them and presses
 * it through the UI system.
 */
#include "platform/input/KeyShortcuts.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {
std::map<std::string, std::vector<std::string>>& table() {
    static std::map<std::string, std::vector<std::string>> keys;
    return keys;
}
}  // namespace

// A new list replaces the old one whole; an empty one unbinds the key.
void KeyShortcuts::bind(const std::string& key, std::vector<std::string> operations) {
    if (operations.empty())
        table().erase(key);
    else
        table()[key] = std::move(operations);
}

const std::vector<std::string>& KeyShortcuts::operationsFor(const std::string& key) {
    static const std::vector<std::string> none;
    auto it = table().find(key);
    return it == table().end() ? none : it->second;
}

Button* KeyShortcuts::target(const std::string& key) {
    const auto& ops = operationsFor(key);
    if (ops.empty()) return nullptr;
    // Topmost first: a panel over the HUD answers before the buttons under it.
    const auto elements = UiSystem::get().layout();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        // Unclickable buttons are passed over, so the search goes on to those below.
        if (!b || !b->clickable()) continue;
        // Screen order decides, not the order of `ops`.
        for (const ClickBinding& binding : b->onClick)
            if (std::find(ops.begin(), ops.end(), binding.method) != ops.end()) return b;
    }
    return nullptr;
}

bool KeyShortcuts::press(const std::string& key) {
    Button* b = target(key);
    return b && UiSystem::get().press(*b);
}

}  // namespace ct
