#include "platform/anim/AnimSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace ct {

AnimSystem& AnimSystem::of(Engine& e) {
    if (auto* s = e.system<AnimSystem>()) return *s;
    return e.addSystem(std::make_unique<AnimSystem>());
}

void AnimSystem::track(Animator& a) { animators_.emplace_back(&a); }
void AnimSystem::track(Animation& a) { animations_.emplace_back(&a); }

void AnimSystem::animate() {
    auto dead = [](const auto& r) { return !r.get(); };
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), dead), animators_.end());
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(), dead),
                      animations_.end());
    Engine& e = Engine::current();

    // Handlers may add animators or animations (only ever at the end): those
    // wait for the next frame.
    const size_t animators = animators_.size();
    const size_t animations = animations_.size();

    for (size_t i = 0; i < animators; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->restoreHands();
        e.guard(a, "animate", [&] { a->updateState(a->animation()); });
    }
    for (size_t i = 0; i < animations; ++i) {
        Animation* an = animations_[i].get();
        if (!an || !an->isActiveAndEnabled()) continue;
        float rate = 1.0f;
        // The object's controller sets the pace of its clips (speed 0 freezes
        // an obstacle); switched off, it holds the clips its states drive.
        if (Animator* a = an->animator())
            rate = a->isActiveAndEnabled() ? a->speed : (a->states.empty() ? 1.0f : 0.0f);
        e.guard(an, "animate", [&] { an->advance(e.deltaTime() * rate); });
    }
    for (size_t i = 0; i < animators; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->runIKPass();
    }
}

}  // namespace ct
