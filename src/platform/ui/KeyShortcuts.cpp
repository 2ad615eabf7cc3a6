/*
 * Finds the on-screen button a key stands for and presses it through UiSystem. Two static tables
 * hold the operations, one by key and one by action; target looks a key up in them through
 * operationsFor and compares the result with the bindings of the buttons on screen, topmost first.
 * claim passes the tables by and goes by the keys listed on the buttons themselves.
 */
#include "platform/ui/KeyShortcuts.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/ClickBinding.h"
#include "platform/core/Engine.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {
// One table for the whole process, not one per engine; it is built at first use, so binding can
// start before the engine exists.
std::map<std::string, std::vector<std::string>>& table() {
    static std::map<std::string, std::vector<std::string>> keys;
    return keys;
}
std::map<std::string, std::vector<std::string>>& actionTable() {
    static std::map<std::string, std::vector<std::string>> actions;
    return actions;
}
}  // namespace

void KeyShortcuts::bindAction(const std::string& action, std::vector<std::string> operations) {
    if (operations.empty())
        actionTable().erase(action);
    else
        actionTable()[action] = std::move(operations);
}

void KeyShortcuts::bind(const std::string& key, std::vector<std::string> operations) {
    if (operations.empty())
        table().erase(key);
    else
        table()[key] = std::move(operations);
}

std::vector<std::string> KeyShortcuts::actionOperations(const std::string& action) {
    auto it = actionTable().find(action);
    return it == actionTable().end() ? std::vector<std::string>{} : it->second;
}

// The two lists are not merged: a key bound directly hides whatever its action stands for. Without
// an engine only direct bindings answer.
std::vector<std::string> KeyShortcuts::operationsFor(const std::string& key) {
    if (auto it = table().find(key); it != table().end()) return it->second;
    if (actionTable().empty() || !Engine::exists()) return {};
    return actionOperations(KeyBindings::get().actionOn(key));
}

std::vector<std::string> KeyShortcuts::boundKeys() {
    // The set gives the name order and lists a key once when it is bound both directly and through
    // an action.
    std::set<std::string> keys;
    for (const auto& [key, ops] : table()) keys.insert(key);
    if (Engine::exists())
        for (const auto& [action, ops] : actionTable()) {
            const std::string& k = KeyBindings::get().key(action);
            if (!k.empty()) keys.insert(k);
        }
    return {keys.begin(), keys.end()};
}

bool KeyShortcuts::matches(const std::string& op, const ClickBinding& binding) {
    // "method" takes any argument; "method ARG" only that one.
    const size_t space = op.find(' ');
    if (space == std::string::npos) return binding.method == op;
    // "toggle 0" splits at the first space: the method must be "toggle" and the argument's dump
    // must read exactly "0".
    return binding.method == op.substr(0, space) && binding.arg.dump() == op.substr(space + 1);
}

Button* KeyShortcuts::target(const std::string& key) {
    const std::vector<std::string> ops = operationsFor(key);
    if (ops.empty()) return nullptr;
    UiSystem& ui = UiSystem::get();
    // Topmost first, and only what a tap on the button would press: a panel
    // over the HUD answers, and shields the buttons and boxes under it.
    const auto elements = ui.layout();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        // The hit test at the centre drops a button that something else covers there.
        if (!b || !b->clickable() || ui.hitTest(it->rect.center()) != b) continue;
        // The topmost button with any match wins; the order of operations in the key's list does
        // not matter.
        for (const ClickBinding& binding : b->onClick)
            for (const std::string& op : ops)
                if (matches(op, binding)) return b;
    }
    return nullptr;
}

bool KeyShortcuts::press(const std::string& key) {
    Button* b = target(key);
    return b && UiSystem::get().press(*b);
}

bool KeyShortcuts::claim(const std::string& key) {
    UiSystem& ui = UiSystem::get();
    const auto elements = ui.layout();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        if (!b || b->keys.empty() || !b->clickable() || ui.hitTest(it->rect.center()) != b)
            continue;
        // The search ends at the first button listing the key, even if press returns false.
        if (std::find(b->keys.begin(), b->keys.end(), key) != b->keys.end()) return ui.press(*b);
    }
    return false;
}

}  // namespace ct
