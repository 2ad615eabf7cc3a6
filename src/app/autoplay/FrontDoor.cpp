/*
 * Drives the menus by looking up buttons through the method their click calls, pressing them, then
 * running engine frames until the expected scene is up. The public steps chain find, press and
 * reach with short-circuit logic, so the first failure ends the step and has usually been reported
 * through say_ already. Both ways out of a level end on a scene that openLevel accepts as its
 * start.
 */
#include "app/autoplay/FrontDoor.h"

#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/UiSystem.h"

namespace ct {

Button* FrontDoor::find(const std::string& method, const Json& arg) const {
    // The first match in reachable order wins. A null arg matches a binding whatever its argument,
    // while level 0 is not null and matches only a binding that carries 0.
    for (Button* b : ButtonNavigator::reachable())
        for (const ClickBinding& c : b->onClick)
            if (c.method == method && (arg.is_null() || c.arg == arg)) return b;
    return nullptr;
}

bool FrontDoor::press(const std::string& method, const Json& arg, const std::string& what) {
    Button* b = find(method, arg);
    if (!b) {
        say_("no button on the " + engine_.sceneName() + " screen calls " + method +
             (arg.is_null() ? "" : "(" + arg.dump() + ")"));
        return false;
    }
    say_("presses " + (what.empty() ? b->gameObject().name() : what));
    // True means the press was taken, not that a new scene is up; callers that expect one go on to
    // reach.
    return UiSystem::get().press(*b);
}

bool FrontDoor::reach(const std::string& name, double seconds) {
    // Time is counted in frameTime steps, not by the wall clock: at 0.02 s a frame, 2.0 seconds
    // allow about 100 frames. A quit request ends the wait early.
    for (double t = 0; t < seconds && engine_.sceneName() != name && !engine_.app().quitRequested();
         t += engine_.config().frameTime)
        engine_.frame();
    // One more frame, so the screen's own start has run before anything is pressed.
    engine_.frame();
    // Checked after the extra frame, since that frame may itself change the scene.
    if (engine_.sceneName() == name) return true;
    say_("the " + name + " screen did not come (still on " + engine_.sceneName() + ")");
    return false;
}

bool FrontDoor::throughTheIntro() {
    std::vector<std::string> errors;
    if (!engine_.loadScene("Intro", &errors)) {
        say_("the intro does not load: " + (errors.empty() ? std::string("?") : errors.front()));
        return false;
    }
    engine_.frame();
    say_(engine_.sceneName() == "Intro" ? "the intro plays" : "the intro hands over at once");
    if (!reach("MainMenu", 40.0)) return false;
    say_("main menu");
    return consent();
}

bool FrontDoor::consent() {
    // The privacy question stands over the menu while it is open.
    return !find("acceptPolicy") ||
           press("acceptPolicy", nullptr, "Accept on the privacy question");
}

bool FrontDoor::openLevel(int level) {
    if (engine_.sceneName() == "MainMenu") {
        if (!consent() || !press("toLevelSelection", nullptr, "Play") ||
            !reach("LevelSelection", 2.0))
            return false;
    }
    if (engine_.sceneName() != "LevelSelection") {
        say_("not on the level choice but on " + engine_.sceneName());
        return false;
    }
    // Page on until the level's button shows: three pages, so at most two steps.
    for (int i = 0; i < 3 && !find("selectLevel", level); ++i)
        if (!press("nextLevels", nullptr, "the next page")) return false;
    if (!press("selectLevel", level, "level " + std::to_string(level))) return false;
    // Either button may start the level; startLoading is preferred when both are there.
    if (!find("startLoading") && !find("toGamePlay")) {
        say_("level " + std::to_string(level) + " offers no play button (locked?)");
        return false;
    }
    if (!press(find("startLoading") ? "startLoading" : "toGamePlay", nullptr, "Play")) return false;
    return reach("GamePlay", 5.0);
}

bool FrontDoor::leaveTheLevel() {
    if (find("gotoLevelSelection"))
        return press("gotoLevelSelection", nullptr, "Levels on the fail panel") &&
               reach("LevelSelection", 2.0);
    // With the pause panel already up, toMainMenu is found and pause is not pressed again.
    if (!find("toMainMenu") && !press("pauseGame", nullptr, "pause")) return false;
    return press("toMainMenu", nullptr, "Main Menu on the pause panel") && reach("MainMenu", 5.0);
}

bool FrontDoor::backToTheLevels() {
    return press("gotoLevelSelection", nullptr, "Levels on the complete panel") &&
           reach("LevelSelection", 2.0);
}

}  // namespace ct
