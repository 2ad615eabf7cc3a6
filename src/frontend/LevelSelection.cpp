/*
 * Shows which levels are open, passed or skipped, takes the player's choice and loads the gameplay
 * scene. The stored unlockedLevels number drives all the marks, while GC::activeLevel carries the
 * choice to the next scene. A level button goes through selectLevel, which shows the select button
 * only for an open level. Loading then runs either at once in toGamePlay or over several frames in
 * loadingScreen, and both report failure through cannotLoad. Levels and pages count from 1, list
 * entries from 0.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>

#include "mission/GameLevels.h"
#include "mission/Levels.h"
#include "platform/core/RefList.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "services/Analytics.h"
#include "state/GameConstants.h"
#include "state/SkippedLevels.h"

namespace ct {

using GC = GameConstants;

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
    t.field("btnSound", &LevelSelection::btnSound)
        .field("locks", &LevelSelection::locks)
        .field("completeImages", &LevelSelection::completeImages)
        .field("skippedImages", &LevelSelection::skippedImages)
        .field("firstLevels", &LevelSelection::firstLevels)
        .field("secondLevels", &LevelSelection::secondLevels)
        .field("thirdLevels", &LevelSelection::thirdLevels)
        .field("activeLevelScreen", &LevelSelection::activeLevelScreen)
        .field("loading", &LevelSelection::loading)
        .field("loadingSlider", &LevelSelection::loadingSlider)
        .field("btnPressed", &LevelSelection::btnPressed)
        .field("levelLockedPanel", &LevelSelection::levelLockedPanel)
        .field("selectBtn", &LevelSelection::selectBtn)
        .field("loadFailedPanel", &LevelSelection::loadFailedPanel)
        .field("loadFailedText", &LevelSelection::loadFailedText)
        .method("selectLevel", &LevelSelection::selectLevel)
        .method("checkIfLocked", &LevelSelection::checkIfLocked)
        .method("toggleLockPanel", &LevelSelection::toggleLockPanel)
        .method("nextLevels", &LevelSelection::nextLevels)
        .method("prevLevel", &LevelSelection::prevLevel)
        .method("toGamePlay", &LevelSelection::toGamePlay)
        .method("startLoading", &LevelSelection::startLoading)
        .method("toMainMenu", &LevelSelection::toMainMenu)
        .method("toVehicleSelection", &LevelSelection::toVehicleSelection)
        .method("checkLevelsAreLocked", &LevelSelection::checkLevelsAreLocked)
        .method("checkCompleteLevel", &LevelSelection::checkCompleteLevel)
        .method("toggleLoadFailedPanel", &LevelSelection::toggleLoadFailedPanel);
}

// The highest open level. Without a stored value it is 1, so the first level can be played on a
// new save.
int LevelSelection::unlocked() const { return engine().prefs().getInt(GC::unlockedLevels, 1); }

void LevelSelection::start() {
    checkLevelsAreLocked();
    engine().setTimeScale(1.0f);
    engine().app().setOrientation(ScreenOrientation::LandscapeLeft);
    Analytics::LogScreen("LevelSelection");
    selectBtn->setActive(false);
    // The marks are part of the page the player sees first, and that is the
    // page of the level played last (or the one after it, once passed).
    checkCompleteLevel();
    activeLevelScreen = pageOf(GC::activeLevel);
    showPage();
}

// A level outside the table is pulled to its nearest end: with 10 levels, 12 looks up level 10.
// The page found is held to 1 to 3 too, because showPage would hide all three groups for any other
// number.
int LevelSelection::pageOf(int level) {
    const int count = gameLevels();
    // std::clamp needs its lower bound not to exceed the upper one, so an empty level list must be
    // dealt with first.
    if (count < 1) return 1;
    try {
        return std::clamp(levelTable(engine()).at(std::clamp(level, 1, count)).menuPage, 1, 3);
    } catch (const LevelTableError&) {
        return 1;
    }
}

void LevelSelection::update() {
    if (Input::get().getKeyUp("escape")) toVehicleSelection();
}

// A number outside the level range is logged and changes neither the choice nor the buttons.
void LevelSelection::selectLevel(int num) {
    btnSound->play();
    const int count = gameLevels();
    if (num < 1 || num > count) {
        logError("LevelSelection.selectLevel: " + std::to_string(num) + " is not a level (1 to " +
                 std::to_string(count) + ")");
        return;
    }
    // Set for a locked level as well, in which case toGamePlay keeps the activeLevel already
    // stored instead of falling back to 1.
    btnPressed = true;
    if (checkIfLocked(num)) {
        GC::activeLevel = num;
        selectBtn->setActive(true);
    } else {
        selectBtn->setActive(false);
    }
}

// Returns true when the level is open, the reverse of what the name suggests, and opens the lock
// panel when it is not. With 4 levels unlocked, level 4 gives true and level 5 gives false.
bool LevelSelection::checkIfLocked(int leveltoCheck) {
    if (unlocked() >= leveltoCheck) return true;
    toggleLockPanel(1);
    return false;
}

void LevelSelection::toggleLockPanel(int val) { levelLockedPanel->setActive(val == 1); }

void LevelSelection::nextLevels() {
    btnSound->play();
    activeLevelScreen += 1;
    // Page 3 is followed by page 1; prevLevel wraps from 1 back to 3.
    if (activeLevelScreen >= 4) activeLevelScreen = 1;
    showPage();
}

void LevelSelection::prevLevel() {
    btnSound->play();
    activeLevelScreen = activeLevelScreen == 1 ? 3 : activeLevelScreen - 1;
    showPage();
}

void LevelSelection::showPage() {
    firstLevels->setActive(activeLevelScreen == 1);
    secondLevels->setActive(activeLevelScreen == 2);
    thirdLevels->setActive(activeLevelScreen == 3);
}

void LevelSelection::toGamePlay() {
    btnSound->play();
    loading->setActive(true);
    // Without a press on this screen the first level is started, whatever activeLevel held before.
    if (!btnPressed) GC::activeLevel = 1;
    std::vector<std::string> errors;
    // Only the first of the collected errors reaches the player, with a general sentence when the
    // list is empty.
    if (!engine().loadScene("GamePlay", &errors))
        cannotLoad(errors.empty() ? "the level's scene could not be built" : errors.front());
}

void LevelSelection::startLoading() { startCoroutine(loadingScreen()); }

// Advances one step per frame, so the slider can be redrawn while the scene loads. Activation is
// held back until the bar has been filled.
Coroutine LevelSelection::loadingScreen() {
    loading->setActive(true);
    async = engine().loadSceneAsync("GamePlay");
    async->allowSceneActivation = false;
    while (!async->isDone) {
        loadingSlider->value = async->progress;
        // The comparison is exact, so it relies on the loader reporting precisely 0.9f while
        // activation is held. Only then is the scene allowed to take over, which lets isDone come
        // true.
        if (async->progress == 0.9f) {
            loadingSlider->value = 1.0f;
            logDebug("progress: complete");
            async->allowSceneActivation = true;
        }
        co_await nextFrame();
    }
    // The loop ends on failure too, provided isDone is set, so the outcome is checked after it.
    if (async->failed) cannotLoad(async->error);
}

void LevelSelection::cannotLoad(const std::string& why) {
    loading->setActive(false);
    // The reason as the log has it, less the folder every path starts with.
    std::string shown = why;
    const std::string dir = engine().config().assetsDir + "/";
    // Removes every occurrence, searching from the start again after each cut. With an assetsDir
    // of "data", "data/levels/a.json" is shown as "levels/a.json". The added slash keeps the
    // search text from being empty, and each pass shortens the string, so the loop ends.
    for (size_t at; (at = shown.find(dir)) != std::string::npos;) shown.erase(at, dir.size());
    // The text and the panel are both optional: a scene without them still gets its loading screen
    // hidden.
    if (loadFailedText) loadFailedText->text = "The level could not be loaded:\n" + shown;
    if (loadFailedPanel) loadFailedPanel->setActive(true);
}

void LevelSelection::toggleLoadFailedPanel(int val) {
    if (loadFailedPanel) loadFailedPanel->setActive(val == 1);
}

void LevelSelection::toMainMenu() {
    btnSound->play();
    loading->setActive(true);
    engine().loadScene("MainMenu");
}

void LevelSelection::toVehicleSelection() {
    btnSound->play();
    engine().loadScene("VehicleSelection");
}

// Only hides locks and never shows one, so the scene must start with them visible. With 3 levels
// unlocked, entries 0 to 2 are hidden.
void LevelSelection::checkLevelsAreLocked() {
    const int u = unlocked();
    for (size_t i = 0; i < locks.size(); ++i)
        if (static_cast<int>(i) < u)
            refAt(locks, static_cast<int>(i), "LevelSelection", "locks").setActive(false);
}

// A level counts as passed once the one after it is open: with 4 unlocked, entries 0 to 2 (levels
// 1 to 3) are marked, and level 4 is open but unmarked. Each passed level qualifies for one of the
// two marks, never both.
void LevelSelection::checkCompleteLevel() {
    const int u = unlocked();
    const Prefs& prefs = engine().prefs();
    auto skipped = [&](size_t i) {
        return static_cast<int>(i) < u - 1 &&
               SkippedLevels::isSkipped(prefs, static_cast<int>(i) + 1);
    };
    for (size_t i = 0; i < completeImages.size(); ++i)
        refAt(completeImages, static_cast<int>(i), "LevelSelection", "completeImages")
            .setActive(static_cast<int>(i) < u - 1 && !skipped(i));
    for (size_t i = 0; i < skippedImages.size(); ++i)
        refAt(skippedImages, static_cast<int>(i), "LevelSelection", "skippedImages")
            .setActive(skipped(i));
}

}  // namespace ct
