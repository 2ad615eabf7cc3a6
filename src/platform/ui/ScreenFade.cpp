/*
 * Runs a linear fade of one overlay amount: fadeTo records start, target and duration, and
 * lateUpdate advances the amount on the chosen clock.
 */
#include "platform/ui/ScreenFade.h"

#include <algorithm>

namespace ct {

ScreenFade& ScreenFade::get() {
    Engine& e = engine();
    if (auto* s = e.system<ScreenFade>()) return *s;
    return e.addSystem(std::make_unique<ScreenFade>());
}

void ScreenFade::add() {
    // Leaves a running fade untouched, so fadeTo can start from the amount now showing.
    if (present_) return;
    present_ = true;
    amount_ = from_ = to_ = 0.0f;
    duration_ = elapsed_ = 0.0f;
}

void ScreenFade::remove() {
    present_ = false;
    amount_ = from_ = to_ = 0.0f;
    duration_ = elapsed_ = 0.0f;
}

void ScreenFade::fadeTo(float amount, float seconds, FadeTime clock) {
    add();
    from_ = amount_;
    to_ = std::clamp(amount, 0.0f, 1.0f);
    duration_ = std::max(seconds, 0.0f);
    elapsed_ = 0.0f;
    clock_ = clock;
    if (duration_ == 0.0f) amount_ = to_;
}

void ScreenFade::lateUpdate() {
    if (!fading()) return;
    const Engine& e = engine();
    elapsed_ += clock_ == FadeTime::Scaled ? e.deltaTime() : e.unscaledDeltaTime();
    // Frame times do not add up to the duration exactly in floats.
    if (elapsed_ >= duration_ - 1e-5f) elapsed_ = duration_;
    // From 0.2 to 1 over 2 seconds, 0.5 seconds in gives t = 0.25 and amount 0.4. A zero duration
    // never gets past fading().
    const float t = std::min(elapsed_ / duration_, 1.0f);
    amount_ = from_ + (to_ - from_) * t;
}

}  // namespace ct
