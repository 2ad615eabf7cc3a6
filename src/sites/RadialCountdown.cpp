/*
 * Advances the shared loading bar by one fixed step per call and reports when it is full.
 */
#include "sites/RadialCountdown.h"

#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"

namespace ct {

namespace {
constexpr float kFillPerSecond = 0.1f;
}

bool fillRadialBar(GamePlayManager& gpm, bool& radialBarCheck) {
    Image& bar = *gpm.loadingBar;
    if (!radialBarCheck) {
        gpm.radialProgressBar->setActive(true);
        // A step of 0.02 s, for example, adds 0.002, so about 500 calls fill the bar.
        bar.fillAmount += engine().fixedDeltaTime() * kFillPerSecond;
    }
    if (bar.fillAmount < 1.0f) return false;
    radialBarCheck = true;
    gpm.radialProgressBar->setActive(false);
    bar.fillAmount = 0.0f;
    return true;
}

}  // namespace ct
