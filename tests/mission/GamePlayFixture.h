/*
 * Loads the GamePlay scene at a chosen level and gives tests short ways to its mission objects,
 * HUD paths and saved values. A test calls start() first; the accessors look the manager up on
 * each call, so they follow the scene in force after another start(). Button presses go through
 * UiSystem, so a button it refuses fails the test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/RunStateFixture.h"

namespace ct::test {

// The real GamePlay scene, started at a chosen level.
class GamePlayFixture : public RunStateFixture {
protected:
    void start(int level) {
        // Set before the load, so the scene already finds the chosen level as its objects wake.
        GameConstants::activeLevel = level;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->loadScene("GamePlay", &errors)) << (errors.empty() ? "" : errors[0]);
        engine->frame(0.0);  // swap in; objects wake
        engine->frame(0.0);  // scene start
    }

    GamePlayManager& gpm() { return *engine->findObjectOfType<GamePlayManager>(); }
    DialogScript& dialog() { return *gpm().dialogScript; }
    Timer& timer() { return *gpm().time; }
    LevelManager& lm() { return *gpm().lm; }
    // True only if the object and all its parents are on; onSelf below asks for the object's own
    // flag.
    bool on(const std::string& path) { return obj(path).activeInHierarchy(); }
    bool onSelf(const std::string& path) { return obj(path).activeSelf(); }
    // The default of -1 tells a key that was never saved from one saved as 0.
    int pref(const std::string& key, int def = -1) { return engine->prefs().getInt(key, def); }

    // Presses a button as a touch would; fails the test when it is refused.
    void press(const std::string& path) {
        Button* b = obj(path).getComponent<Button>();
        // Stops here on a missing button, since the press below dereferences it.
        ASSERT_NE(b, nullptr) << path;
        std::string why;
        EXPECT_TRUE(UiSystem::get().press(*b, &why)) << path << ": " << why;
    }

    static constexpr const char* kHud = "/HUD";
    static constexpr const char* kMainCanvas = "/HUD/MainCanvas";
    static constexpr const char* kMinimap = "/HUD/Minimap";
    static constexpr const char* kDialogBox = "/HUD/DialogBox";
    static constexpr const char* kObjBox = "/HUD/ObjBox";
    static constexpr const char* kObjOk = "/HUD/ObjBox/ObjOkBtn";
    static constexpr const char* kFailPanel = "/HUD/LevelFailPanel";
    static constexpr const char* kCompletePanel = "/HUD/LevelCompletePanel";
};

}  // namespace ct::test
