/*
 * Restores the static run state before the engine is set up and again after its teardown, so that
 * anything the teardown writes there is wiped too.
 */
#include "support/RunStateFixture.h"

#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"

namespace ct::test {

namespace {

void restoreRunState() {
    GameConstants::restoreProgramStart();
    OrvoAdsManager::restoreProgramStart();
    RewardedVideo::restoreProgramStart();
}

}  // namespace

void RunStateFixture::SetUp() {
    restoreRunState();
    EngineFixture::SetUp();
}

void RunStateFixture::TearDown() {
    EngineFixture::TearDown();
    restoreRunState();
}

}  // namespace ct::test
