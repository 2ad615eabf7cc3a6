#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

class Animator;
class Animation;

// The engine's animation pass (frame step 6): controller states, clip
// playback with their events, then the hands' inverse kinematics.
class AnimSystem : public System {
public:
    // The engine's animation system, added on first use.
    static AnimSystem& of(Engine& e);

    void track(Animator& a);
    void track(Animation& a);
    void animate() override;

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace ct
