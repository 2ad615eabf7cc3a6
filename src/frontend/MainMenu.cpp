/*
 * Sets up the session when the menu opens and then turns button presses into scene changes, store
 * pages or the exit dialog. start resets the clock, fills in missing progress and requests the ads
 * before any button is used. The routes to level and vehicle selection call for an interstitial
 * before changing scene, while character selection does not. Escape is polled each frame in update
 * and leads to the exit panel.
 */
#include "frontend/MainMenu.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "services/Analytics.h"
#include "services/OrvoAdsManager.h"
#include "services/SettingsPage.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    t.field("btnSound", &MainMenu::btnSound)
        .field("exitPanel", &MainMenu::exitPanel)
        .method("toCharacterSelection", &MainMenu::toCharacterSelection)
        .method("toLevelSelection", &MainMenu::toLevelSelection)
        .method("toVehicleSelection", &MainMenu::toVehicleSelection)
        .method("RateUs", &MainMenu::RateUs)
        .method("Marketing", &MainMenu::Marketing)
        .method("MoreApps", &MainMenu::MoreApps)
        .method("toggleExitScreen", &MainMenu::toggleExitScreen)
        .method("YesExit", &MainMenu::YesExit)
        .method("NoResumePlay", &MainMenu::NoResumePlay);
}

void MainMenu::start() {
    // A paused or finished game may have left the clock stopped.
    engine().setTimeScale(1.0f);
    Prefs& prefs = engine().prefs();
    // Written only when the key is missing, so existing progress is not reset on a return to the
    // menu.
    if (!prefs.hasKey(GC::unlockedLevels)) prefs.setInt(GC::unlockedLevels, 1);
    OrvoAdsManager::loadBanner();
    OrvoAdsManager::loadSelectionScreenInterstitial();
    engine().app().setOrientation(ScreenOrientation::LandscapeLeft);
    Analytics::init();
    Analytics::LogScreen("MainMenu");
}

void MainMenu::update() {
    // Escape is ignored for as long as GC::policyPanelOn is false.
    if (!GC::policyPanelOn || !Input::get().getKeyUp("escape")) return;
    // Asked before the advert and the exit panel, so one key press does not both leave the
    // settings and open the exit dialog.
    if (SettingsPage::tookBackKey()) return;  // Esc backed out of the settings
    OrvoAdsManager::ShowInterstitial();
    // The menu stays open here, so another interstitial is requested for the next time one is
    // called for.
    OrvoAdsManager::loadSelectionScreenInterstitial();
    toggleExitScreen(1);
}

void MainMenu::toCharacterSelection() {
    btnSound->play();
    engine().loadScene("CharacterSelection");
}

void MainMenu::toLevelSelection() {
    btnSound->play();
    OrvoAdsManager::ShowInterstitial();
    engine().loadScene("LevelSelection");
}

void MainMenu::toVehicleSelection() {
    OrvoAdsManager::ShowInterstitial();
    btnSound->play();
    engine().loadScene("VehicleSelection");
}

void MainMenu::RateUs() {
    btnSound->play();
    engine().app().openURL(GC::rateUsLink);
}

void MainMenu::Marketing() {
    btnSound->play();
    engine().app().openURL(GC::marketingLink);
}

void MainMenu::MoreApps() {
    btnSound->play();
    engine().app().openURL(GC::moreAppsLink);
}

// Only 1 opens the panel; NoResumePlay passes 0 to close it.
void MainMenu::toggleExitScreen(int val) { exitPanel->setActive(val == 1); }

void MainMenu::YesExit() { engine().quit(); }

void MainMenu::NoResumePlay() { toggleExitScreen(0); }

}  // namespace ct
