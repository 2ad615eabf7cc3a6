/*
 * Filters the colliders entering a volume by source and then by tag, each looked for from the
 * collider's object up through its parents, and runs the bound calls for one that passes both.
 */
#include "platform/physics/TriggerEvent.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace ct {

void TriggerEvent::reflect(TypeBuilder<TriggerEvent>& t) {
    t.field("tag", &TriggerEvent::tag)
        .field("source", &TriggerEvent::source)
        .field("once", &TriggerEvent::once)
        .field("onEnter", &TriggerEvent::onEnter)
        .method("fired", &TriggerEvent::fired);
}

void TriggerEvent::onTriggerEnter(Collider& other) {
    if (once && fired_) return;
    if (source.isSet()) {  // a source that is gone lets nothing in
        bool inside = false;
        for (GameObject* o = &other.gameObject(); o && !inside; o = o->parent())
            inside = o == source.get();
        if (!inside) return;
    }
    bool tagged = false;
    for (GameObject* o = &other.gameObject(); o && !tagged; o = o->parent())
        tagged = o->compareTag(tag);
    if (!tagged) return;
    // Set before the calls, so with `once` an entry that comes while they run is turned away. A
    // call that fails is logged, the rest still run, and the event counts as fired.
    fired_ = true;
    for (const ClickBinding& b : onEnter) {
        std::string why;
        if (!b.call(&why)) logError("TriggerEvent on '" + objectPath(&gameObject()) + "': " + why);
    }
}

}  // namespace ct
