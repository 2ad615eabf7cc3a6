#pragma once
#include "services/OrvoAdsManager.h"
#include "state/GameConstants.h"
#include "support/EngineFixture.h"

namespace ct::test {

// A fresh engine and a fresh run: the run-wide globals and the ad manager's
// static state back at their program-start values.
class RunStateFixture : public EngineFixture {
protected:
    void SetUp() override {
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
    }
};

}  // namespace ct::test
