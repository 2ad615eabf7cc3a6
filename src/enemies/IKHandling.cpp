/*
 * Holds the right hand at IKTarget by setting the goal again on each animator IK call, so the hand
 * keeps up when the target moves.
 */
#include "enemies/IKHandling.h"

#include "enemies/HandGoal.h"
#include "platform/anim/Animator.h"

namespace ct {

void IKHandling::reflect(TypeBuilder<IKHandling>& t) {
    t.field("anim", &IKHandling::anim)
        .field("IKWeight", &IKHandling::IKWeight)
        .field("IKTarget", &IKHandling::IKTarget)
        .method("onAnimatorIK", &IKHandling::onAnimatorIK);
}

void IKHandling::start() { anim = getComponent<Animator>(); }

void IKHandling::onAnimatorIK(int) {
    enemies::pinHand(*anim, AvatarIKGoal::RightHand, IKWeight, *IKTarget);
}

}  // namespace ct
