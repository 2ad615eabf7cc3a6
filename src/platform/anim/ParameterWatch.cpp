/*
 * Polls one bool on a list of animators and makes the bound calls once it has stayed set long
 * enough. since_ is the time the condition was first seen true, negative while it is broken, and
 * armed_ lets an unbroken stretch fire just once.
 */
#include "platform/anim/ParameterWatch.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace ct {

void ParameterWatch::reflect(TypeBuilder<ParameterWatch>& t) {
    t.field("animators", &ParameterWatch::animators)
        .field("parameter", &ParameterWatch::parameter)
        .field("holdTime", &ParameterWatch::holdTime)
        .field("once", &ParameterWatch::once)
        .field("onAllSet", &ParameterWatch::onAllSet)
        .method("fired", &ParameterWatch::fired);
}

bool ParameterWatch::allSet() const {
    if (animators.empty()) return false;
    for (const Ref<Animator>& a : animators)
        if (const Animator* anim = a.get(); anim && !anim->getBool(parameter)) return false;
    return true;
}

void ParameterWatch::update() {
    if (once && fired_) return;
    if (!allSet()) {
        since_ = -1.0;
        armed_ = true;
        return;
    }
    const double now = engine().time();
    if (since_ < 0) since_ = now;
    // With holdTime 2 and a condition first seen at 10.0, the first update at 12.0 or later fires.
    if (!armed_ || now - since_ < holdTime) return;
    armed_ = false;
    fired_ = true;
    for (const ClickBinding& b : onAllSet) {
        std::string why;
        if (!b.call(&why))
            logError("ParameterWatch on '" + objectPath(&gameObject()) + "': " + why);
    }
}

}  // namespace ct
