#pragma once
#include <functional>
#include <string>
#include <vector>

#include "mission/Shop.h"
#include "mission/WantedLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/CarController.h"
#include "platform/sdk/AdKinds.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ct {

class LevelManager;
class Timer;
class DialogScript;
struct KillRule;

// The hub of the gameplay scene. Every gameplay script reaches the HUD, the
// panels, the shared objects and the other controllers through it.
//
// Its operations live with their subsystems, each in a file named
// GamePlayManager<Subsystem>.cpp of that subsystem's folder, which also holds
// the reflection rows of those operations: flow, panels and the rating prompt
// in mission/GamePlayManager.cpp, the mission script in
// mission/GamePlayManagerScript.cpp, the arsenal and shop in
// arsenal/GamePlayManagerArsenal.cpp, the vehicle swaps in
// arsenal/GamePlayManagerVehicles.cpp, the wanted level in
// city/GamePlayManagerWanted.cpp, the rewarded videos in
// services/GamePlayManagerRewarded.cpp.
class GamePlayManager : public Component, public WantedLevel, public Shop {
public:
    Ref<GameObject> player;
    Ref<GameObject> activeCar;
    Ref<GameObject> mainCam;
    Ref<GameObject> carCam;
    Ref<GameObject> mainCanvas;
    Ref<GameObject> playerControls;
    Ref<GameObject> carControls;
    Ref<GameObject> pausePanel;
    Ref<GameObject> levelFailPanel;
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> confirmPanel;
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> unlockPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> notEnoughPanel;
    Ref<GameObject> questionPanel;
    Ref<GameObject> gunStorePanel;
    Ref<GameObject> bulletStorePanel;
    Ref<GameObject> minimap;
    Ref<LevelManager> lm;
    Ref<Timer> time;
    Ref<DialogScript> dialogScript;
    Ref<Text> rewardText;
    Ref<GameObject> nextBtn;
    std::vector<Ref<GameObject>> arrow;
    Ref<GameObject> radialProgressBar;
    Ref<Image> loadingBar;
    Ref<Slider> health;
    Ref<GameObject> enterCarBtn;
    Ref<GameObject> exitCarBtn;
    Ref<GameObject> policeParentObj;
    std::vector<Ref<GameObject>> stars;
    std::vector<Ref<GameObject>> Guns;
    std::vector<std::string> gunImg;  // sprites
    Ref<Image> gunBtn;
    Ref<Image> attackBtn;
    std::string punch;  // sprite
    std::string shoot;  // sprite
    Ref<GameObject> mapArrow;
    Ref<GameObject> tutorial;
    Ref<Text> playerCash;
    Ref<AudioSource> BtnSound;
    Ref<AudioSource> copDeathSound;
    Ref<AudioSource> civilianDeathSound;
    bool oneTimeCheck = false;
    bool twoTimeCheck = false;
    bool adCheck = false;
    int objectiveCount = 1;
    int activeGun = 1;
    bool reverseCheck = false;
    bool isSet = false;
    Ref<AmmoManager> ammoManager;
    // The level's car has advanced the mission: getting out and back in must
    // not run the next step (at the parking step it would pay without parking).
    bool levelCarCheck = false;
    // The line on the fail card that says why the level was lost.
    Ref<Text> failReason;

    static void reflect(TypeBuilder<GamePlayManager>& t);

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;

    // How dark fadeIn makes the view. It is drawn under the HUD: a full fade
    // left the view black behind live buttons for a second at every car swap;
    // a dim marks the swap and the view stays readable.
    static constexpr float kPlayFade = 0.5f;

    // ---- flow, panels and the rating prompt (mission/GamePlayManager.cpp) ----
    void GameOver();
    void LevelComplete();
    void nextLevel();
    void restartGame();
    void toMainMenu();
    void gotoLevelSelection();
    void toVehicleSelection();
    void pauseGame();
    void resumeGame();
    void testing1();
    void toggleConfirmPanel(int val);
    void toggleComplatePanel(int val);
    void fadeIn(float seconds);
    void fadeOut();
    void setTutorial();
    void logGameTime();
    void testing();
    void toggleRatePanel(int val);
    void RateUs();
    // Fails the level saying why on the card (the clock, the hero's health).
    void failWith(const std::string& reason);
    // The player has the hero: no story box, controls page or opening
    // cutscene holds him. The mission clock runs only then.
    bool playerHasControl() const;

    // ---- mission script (mission/GamePlayManagerScript.cpp) ------------------
    void gameControl();
    void loadLevel1();
    // Runs the next step after `seconds`, unless a press got there first.
    void scheduleStep(float seconds);
    void timedGameControl();

    // ---- vehicle switching (arsenal/GamePlayManagerVehicles.cpp) -------------
    void enterCarCheck();
    void exitCarCheck();
    void enterCar();
    void exitCar();

    // ---- arsenal and shop (arsenal/GamePlayManagerArsenal.cpp) ---------------
    void buyThisBullets(int val);
    void buyThisGun(int val);
    void saveAmmo(const std::string& gunName, int gunNumber, int activeBullet, int clipBullet);
    void saveAllAmmo();
    void setAllAmmo();
    void setAllAmmos();
    void changeGun();
    void nextGun();
    void prevGun();
    // What the HUD's gun row shows: whether slot 0-3 is owned (the fists,
    // slot 4, always are) and the slot in hand (4 when unarmed).
    bool ownsGun(int slot) const;
    int heldSlot() const;
    void toggleAiming(bool val);
    void throwGrenade();
    void resetThrow();
    void forceEffect(GameObject* obj);
    void toggleQuestionPanel(bool val) override;
    void toggleStorePanel(bool val);
    void toggleGunStorePanel(bool val);
    void toggleBulletStorePanel(bool val);
    void toggleNotEnoughPanel(bool val);
    void WTF();

    // ---- wanted level (city/GamePlayManagerWanted.cpp) -----------------------
    void handleStars() override;
    void coolDown() override;

    // ---- rewarded videos (services/) ------------------------------------------
    void ShowRewardedAd();
    void HandleShowResult(ShowResult result);
    void handleRewardedSuccess();
    void toggleUnlockPanel(int val);
    void toMainMenuWithAd();
    void restartGameWithAd();

    // The play-time bucket for a number of minutes, "" for none.
    static const char* minutesBucket(float minutes);

    // What other folders may ask of the hub beyond its own folder's code.
    WantedLevel& wanted() { return *this; }
    Shop& shop() { return *this; }

private:
    // Each adds the methods of one subsystem to the table, beside their code.
    static void reflectFlow(TypeBuilder<GamePlayManager>& t);
    static void reflectScript(TypeBuilder<GamePlayManager>& t);
    static void reflectVehicles(TypeBuilder<GamePlayManager>& t);
    static void reflectArsenal(TypeBuilder<GamePlayManager>& t);
    static void reflectWanted(TypeBuilder<GamePlayManager>& t);
    static void reflectRewarded(TypeBuilder<GamePlayManager>& t);
    // Leaves for `scene` after `prepare` has set what it expects; a load that
    // fails undoes the time scale and level, so the game stays as it was.
    static void leaveFor(const std::string& scene, const std::function<void()>& prepare);
    // The reward of a watched video: the level passed (marked skipped unless
    // it was won before), then the level choice (services/).
    void skipLevel();
    bool jobStillOpen(const KillRule& rule);
    // While the player reads, the keys and the pad neither walk the hero nor
    // drive his car; given back when play resumes.
    void holdWhileReading();

    // What the pause covered, given back as it was on resume (a box may be up).
    bool hudBeforePause_ = true, minimapBeforePause_ = true;
    // The step a delayed script call is to run (0: none pending).
    int timedStep_ = 0;
    // What holdWhileReading took: the hero's stick, the car he drives.
    bool heroHeld_ = false;
    Ref<CarController> carHeld_;
};

}  // namespace ct
