/*
 * Runs a three-step cycle on delayed calls by name. Each step shows one arrow, hides the other two
 * and schedules the following step, so the cycle keeps itself going once started.
 */
#include "cameras/DirectionArrowAnim.h"

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace ct {

void DirectionArrowAnim::reflect(TypeBuilder<DirectionArrowAnim>& t) {
    t.field("Arrows", &DirectionArrowAnim::Arrows)
        .field("interval", &DirectionArrowAnim::interval)
        .method("one", &DirectionArrowAnim::one)
        .method("two", &DirectionArrowAnim::two)
        .method("three", &DirectionArrowAnim::three);
}

void DirectionArrowAnim::start() { one(); }

void DirectionArrowAnim::showOnly(int index, const char* next) {
    for (int i = 0; i < 3; ++i)
        refAt(Arrows, i, "DirectionArrowAnim", "Arrows").setActive(i == index);
    // At the default interval of 0.7 a full round takes 2.1 s.
    invoke(next, interval);
}

void DirectionArrowAnim::one() { showOnly(0, "two"); }
void DirectionArrowAnim::two() { showOnly(1, "three"); }
void DirectionArrowAnim::three() { showOnly(2, "one"); }

}  // namespace ct
