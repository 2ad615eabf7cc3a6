#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace ct {

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("keyDefault", &Button::keyDefault)
        .field("keys", &Button::keys);
}

Image* Button::image() const { return getComponent<Image>(); }

bool Button::clickable() const {
    return alive() && interactable && enabled() && gameObject().activeInHierarchy();
}

void Button::click() {
    // Copies, so that a call which changes the button's bindings or destroys
    // it cannot pull the list out from under the loop.
    const std::vector<ClickBinding> bindings(onClick.begin(), onClick.end());
    const auto listeners = listeners_;
    for (size_t i = 0; i < bindings.size(); ++i) {
        std::string why;
        if (!bindings[i].call(&why))
            engine().reportGuardFault(this, "onClick", "NullReferenceException",
                                      "element " + std::to_string(i) + ": " + why);
    }
    for (auto& fn : listeners) engine().guard(this, "onClick listener", fn);
}

}  // namespace ct
