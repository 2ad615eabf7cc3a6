/*
 * Fills one ring shared by several sites, gated by a per-site step counter so that repeated stays
 * within a physics step add nothing.
 */
#include "sites/RadialCountdown.h"

#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"

namespace ct {

namespace {
constexpr float kFillPerSecond = 0.1f;
}

bool OncePerStep::first() {
    const uint64_t now = engine().fixedStepCount();
    if (step_ == now) return false;
    step_ = now;
    return true;
}

bool fillRadialBar(GamePlayManager& gpm, bool& radialBarCheck, OncePerStep& counted) {
    if (!counted.first()) return false;
    Image& bar = *gpm.loadingBar;
    if (!radialBarCheck) {
        gpm.radialProgressBar->setActive(true);
        // At a step of 0.02 s this adds 0.002, so 500 steps fill the ring.
        bar.fillAmount += engine().fixedDeltaTime() * kFillPerSecond;
    }
    if (bar.fillAmount < 1.0f) return false;
    radialBarCheck = true;
    gpm.radialProgressBar->setActive(false);
    // The bar is shared, so the next countdown must find it empty.
    bar.fillAmount = 0.0f;
    return true;
}

}  // namespace ct
