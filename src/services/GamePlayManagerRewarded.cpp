// The hub's rewarded videos: skipping a level for a watched video, and the
// leave and restart buttons that show an interstitial first.
#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "services/Analytics.h"
#include "services/OrvoAdsManager.h"
#include "state/GameConstants.h"
#include "state/SkippedLevels.h"

namespace ct {

using GC = GameConstants;

namespace {
const char* const kNoRewardShown = "No Reward At the Moment Or No Internet!";
}

// HandleShowResult is not listed: it takes a ShowResult and is reached from the callback in
// ShowRewardedAd.
void GamePlayManager::reflectRewarded(TypeBuilder<GamePlayManager>& t) {
    t.method("ShowRewardedAd", &GamePlayManager::ShowRewardedAd)
        .method("handleRewardedSuccess", &GamePlayManager::handleRewardedSuccess)
        .method("toggleUnlockPanel", &GamePlayManager::toggleUnlockPanel)
        .method("toMainMenuWithAd", &GamePlayManager::toMainMenuWithAd)
        .method("restartGameWithAd", &GamePlayManager::restartGameWithAd);
}

// Only asks for the video; the skip itself waits for the result. With no video ready, the player
// gets a text and nothing is requested.
void GamePlayManager::ShowRewardedAd() {
    BtnSound->play();
    if (!RewardedVideoAds::isReady("rewardedVideo")) {
        rewardText->text = "No Reward At the Moment";
        return;
    }
    Ref<GamePlayManager> self(this);
    RewardedVideoAds::show("rewardedVideo", [self](ShowResult r) {
        // A result after the scene was left has no level to skip.
        if (GamePlayManager* hub = self.get()) hub->HandleShowResult(r);
    });
}

// Only Finished earns the skip. Skipped and Failed show the same text and leave the level alone.
void GamePlayManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            logDebug("The ad was successfully shown.");
            // Reads the level number before skipLevel, whose call to nextLevel may change which
            // level is current.
            Analytics::LogEvent("RewardedVideo", "MivoSkipLevel",
                                static_cast<float>(currentLevel().number));
            skipLevel();
            break;
        case ShowResult::Skipped:
            logDebug("The ad was skipped before reaching the end.");
            rewardText->text = kNoRewardShown;
            break;
        case ShowResult::Failed:
            logError("The ad failed to be shown.");
            rewardText->text = kNoRewardShown;
            break;
    }
}

// Runs the same skip as a Finished result, without the analytics event.
void GamePlayManager::handleRewardedSuccess() { skipLevel(); }

void GamePlayManager::skipLevel() {
    // Before nextLevel, whose save then keeps the mark with the level it opens.
    Prefs& prefs = engine().prefs();
    // Marks only a level at or past the stored value: with 4 stored, level 4 is marked and a
    // replayed level 3 is not. A missing entry reads as 0.
    if (GC::activeLevel >= prefs.getInt(GC::unlockedLevels, 0))
        SkippedLevels::markSkipped(prefs, GC::activeLevel);
    nextLevel();
    gotoLevelSelection();
}

// Only 1 shows the panel; any other value hides it.
void GamePlayManager::toggleUnlockPanel(int val) { unlockPanel->setActive(val == 1); }

// Asks for the interstitial before leaveFor, while restartGameWithAd does so inside the callback.
// ShowInterstitial merely logs when no ad is loaded, so leaving goes on either way.
void GamePlayManager::toMainMenuWithAd() {
    BtnSound->play();
    OrvoAdsManager::ShowInterstitial();
    leaveFor("MainMenu", [] { engine().setTimeScale(1.0f); });
}

void GamePlayManager::restartGameWithAd() {
    BtnSound->play();
    // Leaving for the scene's own name is what makes this a restart.
    leaveFor(engine().sceneName(), [] {
        engine().setTimeScale(1.0f);
        OrvoAdsManager::ShowInterstitial();
    });
}

}  // namespace ct
