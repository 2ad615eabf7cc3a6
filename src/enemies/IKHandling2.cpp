/*
 * The left-hand counterpart of IKHandling: it sets the goal from IKTarget's current position on
 * each animator IK call, with IKWeight as the strength.
 */
#include "enemies/IKHandling2.h"

#include "enemies/HandGoal.h"
#include "platform/anim/Animator.h"

namespace ct {

void IKHandling2::reflect(TypeBuilder<IKHandling2>& t) {
    t.field("anim", &IKHandling2::anim)
        .field("IKWeight", &IKHandling2::IKWeight)
        .field("IKTarget", &IKHandling2::IKTarget)
        .method("onAnimatorIK", &IKHandling2::onAnimatorIK);
}

void IKHandling2::start() { anim = getComponent<Animator>(); }

void IKHandling2::onAnimatorIK(int) {
    enemies::pinHand(*anim, AvatarIKGoal::LeftHand, IKWeight, *IKTarget);
}

}  // namespace ct
