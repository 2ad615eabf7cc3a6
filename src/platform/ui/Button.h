#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ClickBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A touch target. Presses go through UiSystem::press, which refuses a button
// that is hidden or not interactable; each press runs the scene's bindings in
// order, then the listeners added in code.
class Image;

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ClickBinding> onClick;
    // Keys that press this button while a tap on it would (a card's Close on
    // Enter and Esc). Such a press is all the key does: the game under the
    // card never sees it (KeyShortcuts::claim).
    std::vector<std::string> keys;
    // The safe answer of its panel: where the keys' focus starts, and what
    // Enter presses while nothing has the focus (a question's "No").
    bool keyDefault = false;

    static void reflect(TypeBuilder<Button>& t);

    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // The picture of the button: the Image on its own object, or null.
    Image* image() const;

    // On screen and taking presses: active in the hierarchy, enabled, interactable.
    bool clickable() const;
    // Runs every binding and listener without checks; UiSystem::press checks first.
    void click();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace ct
