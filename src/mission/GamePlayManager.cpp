/*
 * Runs one level of play from its start to its end card: it sets up the scene, watches health and
 * the kill count each frame, and ends in GameOver or LevelComplete. Both endings stop the clock
 * and set adCheck, which then bars a second ending and a pause. LevelComplete also moves
 * GameConstants::activeLevel on, so work on the level just won must come before that. The ways out
 * go through leaveFor, which puts clock and level back when the scene does not load. The rest
 * serves the panels, the fades and the hold on input while the player reads.
 */
#include "mission/GamePlayManager.h"

#include "mission/DialogScript.h"
#include "mission/LevelManager.h"
#include "mission/Levels.h"
#include "mission/MissionObjects.h"
#include "mission/Timer.h"
#include "platform/anim/ParameterWatch.h"
#include "platform/core/Engine.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/RewardedVideoAds.h"
#include "platform/ui/ScreenFade.h"
#include "services/Analytics.h"
#include "services/OrvoAdsManager.h"
#include "state/GameConstants.h"
#include "state/SkippedLevels.h"

namespace ct {

using GC = GameConstants;

void GamePlayManager::reflect(TypeBuilder<GamePlayManager>& t) {
    t.field("player", &GamePlayManager::player)
        .field("activeCar", &GamePlayManager::activeCar)
        .field("mainCam", &GamePlayManager::mainCam)
        .field("carCam", &GamePlayManager::carCam)
        .field("mainCanvas", &GamePlayManager::mainCanvas)
        .field("playerControls", &GamePlayManager::playerControls)
        .field("carControls", &GamePlayManager::carControls)
        .field("pausePanel", &GamePlayManager::pausePanel)
        .field("levelFailPanel", &GamePlayManager::levelFailPanel)
        .field("levelCompletePanel", &GamePlayManager::levelCompletePanel)
        .field("confirmPanel", &GamePlayManager::confirmPanel)
        .field("rateUsPanel", &GamePlayManager::rateUsPanel)
        .field("unlockPanel", &GamePlayManager::unlockPanel)
        .field("storePanel", &GamePlayManager::storePanel)
        .field("notEnoughPanel", &GamePlayManager::notEnoughPanel)
        .field("questionPanel", &GamePlayManager::questionPanel)
        .field("gunStorePanel", &GamePlayManager::gunStorePanel)
        .field("bulletStorePanel", &GamePlayManager::bulletStorePanel)
        .field("minimap", &GamePlayManager::minimap)
        .field("lm", &GamePlayManager::lm)
        .field("time", &GamePlayManager::time)
        .field("dialogScript", &GamePlayManager::dialogScript)
        .field("rewardText", &GamePlayManager::rewardText)
        .field("nextBtn", &GamePlayManager::nextBtn)
        .field("arrow", &GamePlayManager::arrow)
        .field("radialProgressBar", &GamePlayManager::radialProgressBar)
        .field("loadingBar", &GamePlayManager::loadingBar)
        .field("health", &GamePlayManager::health)
        .field("enterCarBtn", &GamePlayManager::enterCarBtn)
        .field("exitCarBtn", &GamePlayManager::exitCarBtn)
        .field("policeParentObj", &GamePlayManager::policeParentObj)
        .field("stars", &GamePlayManager::stars)
        .field("Guns", &GamePlayManager::Guns)
        .field("gunImg", &GamePlayManager::gunImg)
        .field("gunBtn", &GamePlayManager::gunBtn)
        .field("attackBtn", &GamePlayManager::attackBtn)
        .field("punch", &GamePlayManager::punch)
        .field("shoot", &GamePlayManager::shoot)
        .field("mapArrow", &GamePlayManager::mapArrow)
        .field("tutorial", &GamePlayManager::tutorial)
        .field("playerCash", &GamePlayManager::playerCash)
        .field("BtnSound", &GamePlayManager::BtnSound)
        .field("copDeathSound", &GamePlayManager::copDeathSound)
        .field("civilianDeathSound", &GamePlayManager::civilianDeathSound)
        .field("oneTimeCheck", &GamePlayManager::oneTimeCheck)
        .field("twoTimeCheck", &GamePlayManager::twoTimeCheck)
        .field("adCheck", &GamePlayManager::adCheck)
        .field("objectiveCount", &GamePlayManager::objectiveCount)
        .field("activeGun", &GamePlayManager::activeGun)
        .field("reverseCheck", &GamePlayManager::reverseCheck)
        .field("isSet", &GamePlayManager::isSet)
        .field("ammoManager", &GamePlayManager::ammoManager)
        .field("levelCarCheck", &GamePlayManager::levelCarCheck)
        .field("failReason", &GamePlayManager::failReason);
    reflectFlow(t);
    reflectScript(t);
    reflectVehicles(t);
    reflectArsenal(t);
    reflectWanted(t);
    reflectRewarded(t);
}

// LevelComplete, fadeOut and testing1 are also named as strings in invoke calls below, so a row
// and its string must change together.
void GamePlayManager::reflectFlow(TypeBuilder<GamePlayManager>& t) {
    t.method("GameOver", &GamePlayManager::GameOver)
        .method("LevelComplete", &GamePlayManager::LevelComplete)
        .method("nextLevel", &GamePlayManager::nextLevel)
        .method("restartGame", &GamePlayManager::restartGame)
        .method("toMainMenu", &GamePlayManager::toMainMenu)
        .method("gotoLevelSelection", &GamePlayManager::gotoLevelSelection)
        .method("toVehicleSelection", &GamePlayManager::toVehicleSelection)
        .method("pauseGame", &GamePlayManager::pauseGame)
        .method("resumeGame", &GamePlayManager::resumeGame)
        .method("testing1", &GamePlayManager::testing1)
        .method("toggleConfirmPanel", &GamePlayManager::toggleConfirmPanel)
        .method("toggleComplatePanel", &GamePlayManager::toggleComplatePanel)
        .method("fadeIn", &GamePlayManager::fadeIn)
        .method("fadeOut", &GamePlayManager::fadeOut)
        .method("setTutorial", &GamePlayManager::setTutorial)
        .method("logGameTime", &GamePlayManager::logGameTime)
        .method("testing", &GamePlayManager::testing)
        .method("toggleRatePanel", &GamePlayManager::toggleRatePanel)
        .method("RateUs", &GamePlayManager::RateUs);
}

void GamePlayManager::awake() {
    // The music object is found by its tag; if it is missing or has no AudioSource, nothing is
    // changed.
    if (GameObject* music = engine().findWithTag("Music"))
        if (auto* source = music->getComponent<AudioSource>()) source->setVolume(0.3f);
}

void GamePlayManager::start() {
    GC::resetForGameplayStart();
    const LevelDefinition& level = currentLevel();
    if (!level.nextLevel) nextBtn->setActive(false);
    engine().app().setOrientation(ScreenOrientation::LandscapeLeft);
    // The end cards and the pause stop the clock, and not every way out starts it again, so each
    // gameplay start sets it to 1.
    engine().setTimeScale(1.0f);
    RewardedVideoAds::initialize(GC::RewardedAdsAndroidID);
    ammoManager = player->getComponentInChildren<AmmoManager>(true);
    invoke("setAllAmmos", 2.0f);
    activeGun = 5;
    OrvoAdsManager::loadGamePlayInterstitial();
    Analytics::LogScreen("GamePlay:" + std::to_string(level.number));
    Analytics::LogLevelStart(level.number);
    // setTutorial stores the 1 when the page is closed. Until then the key reads 0 and the page
    // stays as the scene has it.
    if (engine().prefs().getInt(GC::tutorial, 0) == 1) tutorial->setActive(false);
}

void GamePlayManager::update() {
    // The flag raised at the health check below is acted on here, one update later. reverseCheck
    // lets this block run once per scene. If the flag is up while health is above 1, the card
    // comes without a reason text.
    if (GC::isLevelFail && !reverseCheck) {
        if (health->value <= 1.0f)
            failWith("You lost all your health.");
        else
            GameOver();
        reverseCheck = true;
    }
    holdWhileReading();
    playerCash->text = std::to_string(engine().prefs().getInt(GC::currency, 0));
    // A health of 1 already counts as lost: 1.0 raises the flag, 1.1 does not.
    if (health->value <= 1.0f) GC::isLevelFail = true;

    // Reaching or passing the count: a grenade can take out two at once.
    const KillRule& kills = currentLevel().kills;
    // This return ends the update for levels without a kill rule and while the count is not
    // reached, so work needed every frame belongs above it. With a count of 5, 4 dead return here
    // and 6 go on.
    if (kills.then == KillRule::Then::None || GC::enemyDeadCount < kills.count) return;
    // The rule that runs the script's next step has its own guard.
    bool& fired = kills.then == KillRule::Then::GameControl ? twoTimeCheck : oneTimeCheck;
    // While the job is open, fired stays false, so the rule is tried again on the next update
    // rather than dropped.
    if (fired || jobStillOpen(kills)) return;
    invoke(kills.then == KillRule::Then::GameControl ? "gameControl" : "LevelComplete", 2.0f);
    // Set now and not when the call runs; otherwise each frame of the 2-second wait would queue
    // another call.
    fired = true;
}

// Levels that count the officers count any officer, but not the person they
// guard: there the count alone would end the job unpaid with its target alive.
// Such a rule waits for the level's own sites, which pay once the target and
// the guards are all down.
bool GamePlayManager::jobStillOpen(const KillRule& rule) {
    // A rule that names no object depends on the count alone.
    if (rule.unlessOpen.empty()) return false;
    const GameObject* people = &missionObject(*this, rule.unlessOpen);
    // One site that has not fired keeps the job open. An object with no sites under it counts as
    // done.
    for (const ParameterWatch* site : people->getComponentsInChildren<ParameterWatch>(true))
        if (!site->fired()) return true;
    return false;
}

void GamePlayManager::failWith(const std::string& reason) {
    // GameOver makes the same test, but it is needed here too: a late call must not rewrite the
    // reason on a card already up.
    if (adCheck) return;
    if (failReason) failReason->text = reason;
    GameOver();
}

void GamePlayManager::GameOver() {
    // The first ending wins. After a win or an earlier loss this does nothing, so a level is not
    // logged as failed twice or failed after being completed.
    if (adCheck) return;
    Analytics::LogLevelFail(currentLevel().number);
    levelFailPanel->setActive(true);
    engine().setTimeScale(0.0f);
    logDebug(std::string("Game Over ") + (adCheck ? "True" : "False"));
    minimap->setActive(false);
    OrvoAdsManager::ShowInterstitial();
    mainCanvas->setActive(false);
    adCheck = true;
}

void GamePlayManager::LevelComplete() {
    if (adCheck) return;
    // The level just completed, taken before nextLevel moves on.
    Analytics::LogLevelComplete(currentLevel().number);
    levelCompletePanel->setActive(true);
    // restartGame reads this flag to know that activeLevel has already moved past the level just
    // played.
    GC::isLevelComplete = true;
    mainCanvas->setActive(false);
    // A level skipped once and won now counts as won.
    if (SkippedLevels::clear(engine().prefs(), currentLevel().number)) engine().prefs().save();
    // From here on activeLevel is the following level, so the skip mark above has to be cleared
    // first.
    nextLevel();
    toggleRatePanel(1);
    minimap->setActive(false);
    engine().setTimeScale(0.0f);
    OrvoAdsManager::ShowInterstitial();
    adCheck = true;
}

// The active level goes up by one in both branches, but the stored unlock moves only when the
// level played was the highest one unlocked. With 5 unlocked, winning 3 makes 4 active and stores
// nothing; winning 5 makes 6 active and stores 6.
void GamePlayManager::nextLevel() {
    Prefs& prefs = engine().prefs();
    const int unlocked = prefs.getInt(GC::unlockedLevels, 0);
    if (GC::activeLevel < unlocked) {
        GC::activeLevel += 1;
    } else {
        GC::activeLevel += 1;
        logDebug("temp: " + std::to_string(GC::activeLevel));
        prefs.setInt(GC::unlockedLevels, GC::activeLevel);
        prefs.save();
    }
}

// A scene not built or a broken file must not leave the game running on under
// the panel that asked to leave.
void GamePlayManager::leaveFor(const std::string& scene, const std::function<void()>& prepare) {
    // Both are read before prepare runs, since it may change them; read later, a failed load would
    // put back the changed values. If restartGame has stepped from 6 back to 5 and the load fails,
    // 6 is restored.
    const float scale = engine().timeScale();
    const int level = GC::activeLevel;
    prepare();
    if (engine().loadScene(scene)) return;
    engine().setTimeScale(scale);
    GC::activeLevel = level;
}

void GamePlayManager::restartGame() {
    BtnSound->play();
    leaveFor(engine().sceneName(), [] {
        engine().setTimeScale(1.0f);
        // After a win nextLevel has already moved on, so replaying takes one step back: winning 5
        // leaves 6 active, and the restart makes it 5 again. After a loss the number still fits.
        if (GC::isLevelComplete) GC::activeLevel -= 1;
    });
}

void GamePlayManager::toMainMenu() {
    BtnSound->play();
    leaveFor("MainMenu", [] { engine().setTimeScale(1.0f); });
}

void GamePlayManager::gotoLevelSelection() {
    BtnSound->play();
    leaveFor("LevelSelection", [] {});
}

void GamePlayManager::toVehicleSelection() {
    OrvoAdsManager::ShowInterstitial();
    leaveFor("CharacterSelection", [] {});
}

// The pause button stays up over the story boxes, so a pause can come while
// the HUD is away; resume gives back only what the pause took. An ended level
// (its card holds the clock) and a second press do nothing.
void GamePlayManager::pauseGame() {
    // A second press let through would record the HUD and the minimap as hidden, and resume would
    // then leave them off.
    if (adCheck || pausePanel->activeSelf()) return;
    GC::pauseCheck = true;
    BtnSound->play();
    engine().setTimeScale(0.0f);
    // Both states must be read before the setActive(false) calls below, or they would be recorded
    // as hidden.
    hudBeforePause_ = mainCanvas->activeSelf();
    minimapBeforePause_ = minimap->activeSelf();
    mainCanvas->setActive(false);
    minimap->setActive(false);
    pausePanel->setActive(true);
}

void GamePlayManager::resumeGame() {
    // testing1 clears pauseCheck, so the flag stays up for 0.4 seconds after the press instead of
    // dropping with the panel.
    invoke("testing1", 0.4f);
    BtnSound->play();
    engine().setTimeScale(1.0f);
    minimap->setActive(minimapBeforePause_);
    mainCanvas->setActive(hudBeforePause_);
    pausePanel->setActive(false);
    // Back to the defaults, so a resume without a pause before it shows both.
    hudBeforePause_ = minimapBeforePause_ = true;
}

// On a touch screen the stick goes with the HUD a box hides; the keys and
// the pad follow it, so the hero stands (and his car brakes) while the clock
// holds for the reading.
void GamePlayManager::holdWhileReading() {
    const bool reading = !playerHasControl();
    ThirdPersonController* hero = player ? player->getComponent<ThirdPersonController>() : nullptr;
    // Input is taken only where it was on, and heroHeld_ remembers that. If something else had
    // switched it off, it is not switched on here when the reading ends.
    if (reading && hero && hero->useInput) {
        hero->useInput = false;
        heroHeld_ = true;
    } else if (!reading && heroHeld_) {
        if (hero) hero->useInput = true;
        heroHeld_ = false;
    }
    CarController* car = activeCar ? activeCar->getComponent<CarController>() : nullptr;
    if (reading && car && car->canControl) {
        car->canControl = false;
        // The car itself is kept, because activeCar may point to another one by the time the
        // reading ends.
        carHeld_ = car;
    } else if (!reading && carHeld_) {
        // Only to a car he still sits in: the story may have got him out.
        GameObject& held = carHeld_->gameObject();
        // He counts as seated while his parent is the car object. If he has got out, the car stays
        // without control, and the hold is dropped all the same.
        if (player && player->parent() == &held) carHeld_->canControl = true;
        carHeld_ = nullptr;
    }
}

bool GamePlayManager::playerHasControl() const {
    // An unset reference counts as down, and so does an object that is switched on under an
    // inactive parent.
    auto up = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    if (up(tutorial)) return false;
    // The gun shop's question and its pages stop the story as a box does.
    for (const Ref<GameObject>* shop :
         {&questionPanel, &storePanel, &gunStorePanel, &bulletStorePanel})
        if (up(*shop)) return false;
    if (const DialogScript* d = dialogScript.get(); d && (up(d->dialogBox) || up(d->objBox)))
        return false;
    if (const LevelManager* l = lm.get(); l && up(l->level1CutScene)) return false;
    // The pause panel and the end cards are not tested above; they stop the clock instead, so this
    // can be true while one of them is up.
    return true;
}

void GamePlayManager::testing1() { GC::pauseCheck = false; }

void GamePlayManager::toggleConfirmPanel(int val) {
    // The HUD goes with the minimap, so nothing under the question (the pause
    // button) can open a second panel, and "No" gives both back.
    if (val == 1) {
        confirmPanel->setActive(true);
        minimap->setActive(false);
        mainCanvas->setActive(false);
    } else {
        confirmPanel->setActive(false);
        minimap->setActive(true);
        mainCanvas->setActive(true);
    }
}

void GamePlayManager::toggleComplatePanel(int val) {
    if (val == 1) {
        levelCompletePanel->setActive(true);
    } else {
        // Closing the card restarts the clock that LevelComplete stopped, but adCheck stays set,
        // so the level remains ended.
        engine().setTimeScale(1.0f);
        levelCompletePanel->setActive(false);
    }
}

void GamePlayManager::fadeIn(float seconds) {
    ScreenFade& fade = ScreenFade::get();
    fade.add();
    fade.fadeTo(kPlayFade, seconds);
    // The way back starts 2 seconds after this call whatever the value of seconds, so a fade in
    // should be shorter than that to reach its full dim.
    invoke("fadeOut", 2.0f);
}

void GamePlayManager::fadeOut() {
    ScreenFade& fade = ScreenFade::get();
    fade.add();
    fade.fadeTo(0.0f, 0.8f);
}

void GamePlayManager::setTutorial() {
    engine().prefs().setInt(GC::tutorial, 1);
    engine().prefs().save();
    tutorial->setActive(false);
}

void GamePlayManager::onApplicationQuit() {
    logGameTime();
    engine().prefs().save();
}

const char* GamePlayManager::minutesBucket(float minutes) {
    if (minutes > 5) return "MinutesPlayed:GreaterThanFive";
    if (minutes > 4) return "MinutesPlayed:GreaterThanFour";
    if (minutes > 3) return "MinutesPlayed:GreaterThanThree";
    if (minutes > 2) return "MinutesPlayed:GreaterThanTwo";
    if (minutes > 1) return "MinutesPlayed:GreaterThanOne";
    if (minutes > 0) return "MinutesPlayed:GreaterThanZero";
    return "";
}

void GamePlayManager::logGameTime() {
    // Scaled clock: paused time and end panels do not count.
    const float minutes = static_cast<float>(engine().time()) / 60.0f;
    const std::string name = minutesBucket(minutes);
    if (name.empty()) return;
    Analytics::LogEvent("GamePlay", name, minutes);
}

// Takes the same path as a real win, so it moves the active level on and can unlock the next one.
void GamePlayManager::testing() { LevelComplete(); }

void GamePlayManager::toggleRatePanel(int val) {
    if (val != 1) {
        rateUsPanel->setActive(false);
        return;
    }
    // LevelComplete calls this with 1. Counting from 0, two calls raise the count to 1 and 2, and
    // the third asks for a rating and starts over. Once RateUs has stored its 1 the panel stays
    // down, though the count goes on.
    if (GC::rateUsCount == 2) {
        if (engine().prefs().getInt(GC::rateUs, 0) != 1) {
            rateUsPanel->setActive(true);
            minimap->setActive(false);
        }
        GC::rateUsCount = 0;
    } else {
        GC::rateUsCount += 1;
    }
}

void GamePlayManager::RateUs() {
    BtnSound->play();
    engine().app().openURL(GC::rateUsLink);
    // Records that the link was opened, not that a rating was given; from then on toggleRatePanel
    // no longer asks.
    engine().prefs().setInt(GC::rateUs, 1);
    engine().prefs().save();
    toggleRatePanel(0);
}

}  // namespace ct
