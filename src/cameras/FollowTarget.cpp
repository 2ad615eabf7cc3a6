#include "cameras/FollowTarget.h"

namespace ct {

void FollowTarget::reflect(TypeBuilder<FollowTarget>& t) {
    t.field("target", &FollowTarget::target).field("offset", &FollowTarget::offset);
}

// Placed in the update, so a look-at on the same object aims from the new
// place; again after the updates, so it also sits where the target ended.
void FollowTarget::update() { place(); }

void FollowTarget::place() {
    GameObject* o = target.get();
    if (!o) return;
    // A hidden target riding in something (the hero in his car): over that instead.
    if (!o->activeSelf() && o->parent()) o = o->parent();
    transform().setPosition(o->transform().position() + offset);
}

void FollowTarget::lateUpdate() { place(); }

}  // namespace ct
