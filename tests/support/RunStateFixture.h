#pragma once
#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"
#include "state/GameConstants.h"
#include "support/EngineFixture.h"

namespace ct::test {

// A fresh engine and a fresh run: the run-wide globals and the static state
// of the ad manager and the rewarded ad back at their program-start values.
class RunStateFixture : public EngineFixture {
protected:
    void SetUp() override {
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        RewardedVideo::restoreProgramStart();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        RewardedVideo::restoreProgramStart();
    }
};

}  // namespace ct::test
