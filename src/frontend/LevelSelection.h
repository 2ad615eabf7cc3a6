#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ct {

// The level screen: three pages of level buttons with lock and completed
// marks from "unlockedLevels", and the start of the chosen level, at once or
// behind the loading screen.
class LevelSelection : public Component {
public:
    Ref<AudioSource> btnSound;
    std::vector<Ref<GameObject>> locks;
    std::vector<Ref<GameObject>> completeImages;
    // Entry i marks level i+1 as passed by a skip, shown in place of its completed mark.
    std::vector<Ref<GameObject>> skippedImages;
    Ref<GameObject> firstLevels;
    Ref<GameObject> secondLevels;
    Ref<GameObject> thirdLevels;
    int activeLevelScreen = 1;
    Ref<GameObject> loading;
    Ref<Slider> loadingSlider;
    bool btnPressed = false;
    std::shared_ptr<AsyncLoad> async;
    Ref<GameObject> levelLockedPanel;
    Ref<GameObject> selectBtn;
    // Shown with the reason when the level cannot load (a broken or missing file).
    Ref<GameObject> loadFailedPanel;
    Ref<Text> loadFailedText;

    static void reflect(TypeBuilder<LevelSelection>& t);

    void start() override;
    void update() override;

    void selectLevel(int num);
    bool checkIfLocked(int leveltoCheck);
    void toggleLockPanel(int val);
    void nextLevels();
    void prevLevel();
    void toGamePlay();
    void startLoading();
    void toMainMenu();
    void toVehicleSelection();
    void checkLevelsAreLocked();
    void checkCompleteLevel();
    void toggleLoadFailedPanel(int val);

private:
    Coroutine loadingScreen();
    void showPage();
    // The page that offers level `level`; 1 when the level file cannot say.
    static int pageOf(int level);
    int unlocked() const;
    // Back to the level choice with the reason on screen.
    void cannotLoad(const std::string& why);
};

}  // namespace ct
