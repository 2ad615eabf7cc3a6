#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A pole that swings back and forth every `time` seconds and rises for good
// when the hero reaches it.
class AnimationSet : public Component {
public:
    Ref<Animator> animator;
    float time = 4.0f;

    static void reflect(TypeBuilder<AnimationSet>& t);
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void goBack();
    void goBackAgain();
};

}  // namespace ct
