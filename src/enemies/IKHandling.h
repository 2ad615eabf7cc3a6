#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;

// Pins the character's right hand to a point (a gun's grip).
class IKHandling : public Component {
public:
    Ref<Animator> anim;  // taken at start
    float IKWeight = 1.0f;
    Ref<GameObject> IKTarget;

    static void reflect(TypeBuilder<IKHandling>& t);
    void start() override;
    void onAnimatorIK(int layer);
};

}  // namespace ct
