#pragma once
#include "state/GameConstants.h"
#include "support/EngineFixture.h"

namespace ct::test {

// A fresh engine and a fresh run: the run-wide globals and the static state
// of the ad manager and the rewarded ad back at their program-start values.
// What it resets lives in its .cpp, so the tests of the folders below the
// services may use it.
class RunStateFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ct::test
