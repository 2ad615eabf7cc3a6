/*
 * Drives two animator flags: goBack and goBackAgain schedule each other to flip one on and off,
 * and a trigger contact sets the other, which nothing here clears.
 */
#include "cameras/AnimationSet.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "state/Tags.h"

namespace ct {

void AnimationSet::reflect(TypeBuilder<AnimationSet>& t) {
    t.field("animator", &AnimationSet::animator)
        .field("time", &AnimationSet::time)
        .method("goBack", &AnimationSet::goBack)
        .method("goBackAgain", &AnimationSet::goBackAgain);
}

void AnimationSet::start() { invoke("goBack", time); }

void AnimationSet::goBack() {
    animator->setBool("goBack", true);
    invoke("goBackAgain", time);
}

// With time at 4, the flag is true from 4 s to 8 s, false until 12 s, and so on.
void AnimationSet::goBackAgain() {
    animator->setBool("goBack", false);
    invoke("goBack", time);
}

void AnimationSet::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    logDebug("Obstacles:OnTriggerEnter: other is: " + o.name());
    if (gameObject().compareTag(tags::pole) && o.compareTag(tags::Player))
        animator->setBool("goUp", true);
}

}  // namespace ct
