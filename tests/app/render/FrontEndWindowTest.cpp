#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/UiSystem.h"
#include "services/OrvoAdsManager.h"
#include "services/RewardedVideo.h"
#include "state/GameConstants.h"
#include "support/XvfbFixture.h"

namespace ct::test {
namespace {

// A player with a mouse: every few frames it clicks, in the middle of the
// button, the first thing on its list that the screen offers. A shown ad is
// closed first, as a player would.
class MouseOnlyPlayer : public System {
public:
    std::vector<std::string> clicked;
    int framesInPlay = 0;

    void lateUpdate() override {
        Engine& e = engine();
        if (e.sceneName() == "GamePlay" && ++framesInPlay > 30) {
            e.quit();
            return;
        }
        if (++tick_ % 6 != 0) return;
        if (down_) {
            pushMouse(SDL_MOUSEBUTTONUP, at_.x, at_.y);
            down_ = false;
            return;
        }
        Button* b = next();
        if (!b) return;
        for (const UiElement& el : UiSystem::get().layout())
            if (el.object == &b->gameObject()) {
                const glm::vec2 c = el.rect.center();
                at_ = {static_cast<int>(c.x),
                       static_cast<int>(UiSystem::get().windowSize().y - c.y)};
            }
        clicked.push_back(b->gameObject().name());
        pushMouse(SDL_MOUSEBUTTONDOWN, at_.x, at_.y);
        down_ = true;
    }

private:
    Button* next() const {
        static const char* const wanted[] = {"Close",   "Finish",    "AcceptBtn",
                                             "PlayBtn", "SelectBtn", "Level1"};
        const auto reachable = ButtonNavigator::reachable();
        for (const char* name : wanted)
            for (Button* b : reachable)
                if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    int tick_ = 0;
    bool down_ = false;
    glm::ivec2 at_{0, 0};
};

class FrontEndWindowTest : public XvfbFixture {
protected:
    void SetUp() override {
        if (const std::string why = noDisplay(); !why.empty()) GTEST_SKIP() << why;
        GameConstants::restoreProgramStart();
        OrvoAdsManager::restoreProgramStart();
        RewardedVideo::restoreProgramStart();
        EngineFixture::SetUp();
    }
};

// On a later launch the program opens on the main menu; a mouse alone gets
// from there through the level choice into level 1.
TEST_F(FrontEndWindowTest, TheMouseClicksFromTheMenuIntoLevelOne) {
    engine->prefs().setInt(GameConstants::entryCheck, 1);
    ASSERT_TRUE(engine->loadScene("Intro"));
    engine->frame(0.0);
    auto& player = engine->addSystem(std::make_unique<MouseOnlyPlayer>());
    Console console(*engine);
    WindowOptions opts;
    opts.screenshot = (std::filesystem::temp_directory_path() / "croaktown-frontdoor.png").string();
    opts.frames = 1500;  // a stop if it never gets there
    EXPECT_EQ(runWindowed(*engine, console, opts), 0);
    std::filesystem::remove(opts.screenshot);

    EXPECT_EQ(engine->sceneName(), "GamePlay");
    EXPECT_EQ(GameConstants::activeLevel, 1);
    std::vector<std::string> path;
    for (const std::string& c : player.clicked)
        if (c != "Close" && c != "Finish") path.push_back(c);
    EXPECT_EQ(path, (std::vector<std::string>{"AcceptBtn", "PlayBtn", "Level1", "SelectBtn"}));
    EXPECT_EQ(engine->prefs().getInt(GameConstants::privacy, 0), 1);
}

}  // namespace
}  // namespace ct::test
