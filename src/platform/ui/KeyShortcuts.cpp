#include "platform/ui/KeyShortcuts.h"

#include <map>

#include "platform/core/ClickBinding.h"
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

std::vector<std::string> KeyShortcuts::boundKeys() {
    std::vector<std::string> out;
    for (const auto& [key, ops] : table()) out.push_back(key);
    return out;
}

bool KeyShortcuts::matches(const std::string& op, const ClickBinding& binding) {
    // "method" takes any argument; "method ARG" only that one.
    const size_t space = op.find(' ');
    if (space == std::string::npos) return binding.method == op;
    return binding.method == op.substr(0, space) && binding.arg.dump() == op.substr(space + 1);
}

Button* KeyShortcuts::target(const std::string& key) {
    const auto& ops = operationsFor(key);
    if (ops.empty()) return nullptr;
    UiSystem& ui = UiSystem::get();
    // Topmost first, and only what a tap on the button would press: a panel
    // over the HUD answers, and shields the buttons and boxes under it.
    const auto elements = ui.layout();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        if (!b || !b->clickable() || ui.hitTest(it->rect.center()) != b) continue;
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

}  // namespace ct
