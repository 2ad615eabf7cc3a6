#include "platform/physics/TriggerEvent.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace ct {

void TriggerEvent::reflect(TypeBuilder<TriggerEvent>& t) {
    t.field("tag", &TriggerEvent::tag)
        .field("once", &TriggerEvent::once)
        .field("onEnter", &TriggerEvent::onEnter)
        .method("fired", &TriggerEvent::fired);
}

void TriggerEvent::onTriggerEnter(Collider& other) {
    if (once && fired_) return;
    bool tagged = false;
    for (GameObject* o = &other.gameObject(); o && !tagged; o = o->parent()) tagged = o->compareTag(tag);
    if (!tagged) return;
    fired_ = true;
    for (const ClickBinding& b : onEnter) {
        std::string why;
        if (!b.call(&why)) logError("TriggerEvent on '" + objectPath(&gameObject()) + "': " + why);
    }
}

}  // namespace ct
