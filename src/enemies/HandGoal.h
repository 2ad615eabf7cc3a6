#pragma once
#include "platform/anim/Animator.h"

namespace ct::enemies {

// Sets one hand's goal at the target's position with the given weight.
inline void pinHand(Animator& anim, AvatarIKGoal hand, float weight, const GameObject& target) {
    anim.setIKPositionWeight(hand, weight);
    anim.setIKPosition(hand, target.transform().position());
}

}  // namespace ct::enemies
