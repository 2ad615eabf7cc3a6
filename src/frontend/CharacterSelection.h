#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/sdk/AdLedger.h"
#include "platform/ui/Text.h"

namespace ct {

// The hero screen: pages through the three heroes; hero 2 stays locked until
// level 5 is won or a rewarded video is watched to the end.
class CharacterSelection : public Component {
public:
    Ref<AudioSource> btnSound;
    std::vector<Ref<GameObject>> characters;
    int currentCharacter = 0;
    Ref<GameObject> lockImg;
    Ref<GameObject> selectBtn;
    Ref<GameObject> unlockBtn;
    Ref<GameObject> levelLockedPanel;
    Ref<GameObject> confirmationPanel;
    Ref<Text> dialogTxt;

    static void reflect(TypeBuilder<CharacterSelection>& t);

    void start() override;

    void nextCar();
    void prevCar();
    void unlockCharacter();
    void toggleLockPanel(int val);
    void toggleConfirmationPanel(int val);
    void ShowRewardedAd();
    void HandleShowResult(ShowResult result);
    void toLevelSelection();
    void toMainMenu();

private:
    void showCharacter();
};

}  // namespace ct
