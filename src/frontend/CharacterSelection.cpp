/*
 * Pages through the heroes and decides which buttons fit the one on show. The current hero is a
 * number counted from 1, and both paging methods end in showCharacter, which derives the lock
 * state from the stored GC::car1 flag. Watching a rewarded video to the end sets that flag through
 * HandleShowResult. Leaving for the level screen publishes the number in GC::activeCharacter.
 */
#include "frontend/CharacterSelection.h"

#include "mission/Levels.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "services/Analytics.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {
const char* const kNoReward = "No Reward At the Moment Or No Internet Available!";
}

void CharacterSelection::reflect(TypeBuilder<CharacterSelection>& t) {
    t.field("btnSound", &CharacterSelection::btnSound)
        .field("characters", &CharacterSelection::characters)
        .field("currentCharacter", &CharacterSelection::currentCharacter)
        .field("lockImg", &CharacterSelection::lockImg)
        .field("selectBtn", &CharacterSelection::selectBtn)
        .field("unlockBtn", &CharacterSelection::unlockBtn)
        .field("levelLockedPanel", &CharacterSelection::levelLockedPanel)
        .field("confirmationPanel", &CharacterSelection::confirmationPanel)
        .field("dialogTxt", &CharacterSelection::dialogTxt)
        .method("nextCar", &CharacterSelection::nextCar)
        .method("prevCar", &CharacterSelection::prevCar)
        .method("unlockCharacter", &CharacterSelection::unlockCharacter)
        .method("toggleLockPanel", &CharacterSelection::toggleLockPanel)
        .method("toggleConfirmationPanel", &CharacterSelection::toggleConfirmationPanel)
        .method("ShowRewardedAd", &CharacterSelection::ShowRewardedAd)
        .method("toLevelSelection", &CharacterSelection::toLevelSelection)
        .method("toMainMenu", &CharacterSelection::toMainMenu);
}

void CharacterSelection::start() {
    // With the default currentCharacter of 0 this steps to hero 1 and shows him, so the screen
    // opens in a consistent state; it also plays the button sound.
    nextCar();
    RewardedVideoAds::initialize(GC::RewardedAdsAndroidID);
}

// Wraps past the end: with three heroes, 3 + 1 = 4 is over the count and becomes 1.
void CharacterSelection::nextCar() {
    btnSound->play();
    const int count = static_cast<int>(characters.size());
    currentCharacter = currentCharacter + 1 > count ? 1 : currentCharacter + 1;
    showCharacter();
}

// Wraps the other way: from hero 1, 1 - 1 = 0 falls below the first and becomes the count, 3 for
// three heroes.
void CharacterSelection::prevCar() {
    btnSound->play();
    const int count = static_cast<int>(characters.size());
    currentCharacter = currentCharacter - 1 < 1 ? count : currentCharacter - 1;
    showCharacter();
}

// Exactly three entries are visited here while paging wraps on the list's size, so the two agree
// only for a list of three.
void CharacterSelection::showCharacter() {
    for (int i = 0; i < 3; ++i)
        refAt(characters, i, "CharacterSelection", "characters")
            .setActive(i == currentCharacter - 1);
    // Only hero 2 can be locked, and any stored value other than 1, or none at all, counts as
    // locked.
    const bool locked = currentCharacter == 2 && engine().prefs().getInt(GC::car1, 0) != 1;
    lockImg->setActive(locked);
    selectBtn->setActive(!locked);
    unlockBtn->setActive(locked);
}

void CharacterSelection::unlockCharacter() {
    if (currentCharacter == 2) toggleLockPanel(1);
}

// The lock image and the panel are opposites: 1 opens the panel and hides the image, any other
// value does the reverse.
void CharacterSelection::toggleLockPanel(int val) {
    lockImg->setActive(val != 1);
    levelLockedPanel->setActive(val == 1);
}

void CharacterSelection::toggleConfirmationPanel(int val) {
    lockImg->setActive(val != 1);
    confirmationPanel->setActive(val == 1);
}

// Returns before the outcome is known; the result arrives later in HandleShowResult. With no video
// ready, the dialog text changes and nothing is unlocked.
void CharacterSelection::ShowRewardedAd() {
    btnSound->play();
    if (!RewardedVideoAds::isReady("rewardedVideo")) {
        dialogTxt->text = kNoReward;
        return;
    }
    Ref<CharacterSelection> self(this);
    RewardedVideoAds::show("rewardedVideo", [self](ShowResult r) {
        // The screen may have been left while the video played.
        if (CharacterSelection* s = self.get()) s->HandleShowResult(r);
    });
}

void CharacterSelection::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: {
            logDebug("The ad was successfully shown.");
            Analytics::LogEvent("GamePlay", "RewardedVideo:UnlockCharacter",
                                static_cast<float>(currentLevel().number));
            // The flag is saved at once, and showCharacter reads the same flag, so hero 2 stays
            // open when the player pages away and back.
            Prefs& prefs = engine().prefs();
            prefs.setInt(GC::car1, 1);
            prefs.save();
            // Puts the buttons into the unlocked state directly, without going through
            // showCharacter, and closes the confirmation panel as well.
            lockImg->setActive(false);
            confirmationPanel->setActive(false);
            unlockBtn->setActive(false);
            selectBtn->setActive(true);
            break;
        }
        // A skipped or failed video leaves the stored flag alone, so the hero remains locked.
        case ShowResult::Skipped:
            logDebug("The ad was skipped before reaching the end.");
            dialogTxt->text = kNoReward;
            break;
        case ShowResult::Failed:
            logError("The ad failed to be shown.");
            dialogTxt->text = kNoReward;
            break;
    }
}

void CharacterSelection::toLevelSelection() {
    // Stored counted from 1, and set before the scene change so that later scenes find the choice.
    GC::activeCharacter = currentCharacter;
    btnSound->play();
    engine().loadScene("LevelSelection");
}

void CharacterSelection::toMainMenu() {
    btnSound->play();
    engine().loadScene("MainMenu");
}

}  // namespace ct
