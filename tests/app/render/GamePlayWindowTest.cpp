#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mission/GamePlayManager.h"
#include "platform/console/Console.h"
#include "platform/core/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/core/MeshShape.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstants.h"
#include "support/HudPieces.h"
#include "support/PressButton.h"
#include "support/XvfbFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// Runs the test's step at the end of every frame of the window's loop.
class Stage : public System {
public:
    explicit Stage(std::function<void(int)> step) : step_(std::move(step)) {}
    void lateUpdate() override { step_(frame_++); }

private:
    std::function<void(int)> step_;
    int frame_ = 0;
};

// The real gameplay scene in a window of the suite's X server, a player's
// steps taken from inside the frame loop, and the last frame as a picture.
class GamePlayWindowTest : public XvfbFixture {
protected:
    void SetUp() override {
        if (const std::string why = noDisplay(); !why.empty()) GTEST_SKIP() << why;
        EngineFixture::SetUp();
        shot_ = std::filesystem::temp_directory_path() /
                ("croaktown-play-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(shot_, ec);
        EngineFixture::TearDown();
    }

    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    void press(const std::string& path) { pressButton(*engine, path); }

    // Level `level` from its start with the controls page already seen; the
    // picture is of frame `frames`.
    void play(int level, int frames, std::function<void(int)> step) {
        engine->prefs().setInt(GC::tutorial, 1);
        GC::activeLevel = level;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->loadScene("GamePlay", &errors))
            << (errors.empty() ? "" : errors.front());
        engine->frame(0.0);
        engine->addSystem(std::make_unique<Stage>(std::move(step)));
        Console console(*engine);
        WindowOptions opts;
        opts.screenshot = shot_.string();
        opts.frames = frames;
        ASSERT_EQ(runWindowed(*engine, console, opts), 0);
        int n = 0;
        unsigned char* px = stbi_load(opts.screenshot.c_str(), &width_, &height_, &n, 3);
        ASSERT_NE(px, nullptr);
        rgb_.assign(px, px + static_cast<size_t>(width_) * height_ * 3);
        stbi_image_free(px);
    }
    // Pixels in the box of half-size `r` round (x, y) (from the top left) for which `is` holds.
    int count(int x, int y, int r, const std::function<bool(glm::ivec3)>& is) const {
        int n = 0;
        for (int py = std::max(0, y - r); py < std::min(height_, y + r); ++py)
            for (int px = std::max(0, x - r); px < std::min(width_, x + r); ++px) {
                const size_t i = (static_cast<size_t>(py) * width_ + px) * 3;
                n += is({rgb_[i], rgb_[i + 1], rgb_[i + 2]});
            }
        return n;
    }
    // A point of the view (0..1 from the bottom left) as a pixel of the picture, from the top left.
    glm::ivec2 pixel(glm::vec3 viewport) const {
        return {static_cast<int>(viewport.x * float(width_)),
                static_cast<int>((1.0f - viewport.y) * float(height_))};
    }

    std::filesystem::path shot_;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> rgb_;
};

bool magenta(glm::ivec3 c) { return c.r > 150 && c.b > 150 && c.g < 90; }
// The guide arrow's own bright amber, unlike the city's pale window panes.
bool amber(glm::ivec3 c) { return c.r > 190 && c.g > 120 && c.g < 225 && c.b < 80; }

TEST_F(GamePlayWindowTest, OnFootCameraPullsInBeforeAWallBehindTheHero) {
    float heroToCamera = -1.0f, heroToWall = -1.0f;
    play(2, 60, [&](int frame) {
        GameObject& hero = *hub().player;
        GameObject& cam = *hub().mainCam;
        if (frame == 5) {
            // A bright wall across the way between the hero and his camera.
            const glm::vec3 p = hero.transform().position();
            glm::vec3 back = cam.transform().position() - p;
            back.y = 0;
            back = glm::normalize(back);
            GameObject& wall = engine->createObject("TestWall");
            wall.transform().setPosition(p + back * 1.8f + glm::vec3(0, 1.5f, 0));
            wall.transform().setRotation(math::lookRotation(back));
            wall.addComponent<BoxCollider>().setSize({10, 5, 0.2f});
            auto& look = wall.addComponent<MeshShape>();
            look.size = {10, 5, 0.2f};
            look.color = {1, 0, 1, 1};
            look.emission = 1.0f;
            heroToWall = 1.8f;
        }
        const glm::vec3 d = cam.transform().position() - hero.transform().position();
        heroToCamera = glm::length(glm::vec2(d.x, d.z));
    });
    ASSERT_GT(heroToWall, 0.0f);
    EXPECT_LT(heroToCamera, heroToWall - 0.1f);  // in front of the wall, not behind it
    EXPECT_GT(heroToCamera, 0.3f);
    // From behind the wall the picture would be mostly wall.
    EXPECT_LT(count(width_ / 2, height_ / 2, width_ / 2, magenta), width_ * height_ / 50);
}

TEST_F(GamePlayWindowTest, GuideArrowShowsWhileHeDrives) {
    bool driving = false;
    glm::vec2 guideAt{-1.0f};
    // The HUD comes back a while after the objective box is confirmed.
    play(2, 260, [&](int frame) {
        if (frame == 2) press("/HUD/ObjBox/ObjOkBtn");
        if (frame == 200) {
            // Into the traffic car nearest to him, as the enter button would.
            const glm::vec3 me = hub().player->transform().position();
            GameObject* nearest = nullptr;
            for (GameObject* car : engine->findAllWithTag("Traffic"))
                if (!nearest || glm::distance(car->transform().position(), me) <
                                    glm::distance(nearest->transform().position(), me))
                    nearest = car;
            ASSERT_NE(nearest, nullptr);
            hub().activeCar = nearest;
            hub().enterCar();
        }
        driving = hub().carCam->activeInHierarchy() && !hub().player->activeInHierarchy();
        guideAt = glm::vec2(-1.0f);
        for (const UiElement& el : UiSystem::get().layout(UiSystem::get().windowSize()))
            if (el.object->path() == "/HUD/MainCanvas/GuideArrow") guideAt = el.rect.center();
    });
    EXPECT_TRUE(driving);
    ASSERT_GE(guideAt.x, 0.0f) << "the guide arrow is not on the HUD";
    const int x = static_cast<int>(guideAt.x), y = height_ - static_cast<int>(guideAt.y);
    EXPECT_GE(count(x, y, 40, amber), 30) << "at " << x << "," << y;
}

TEST_F(GamePlayWindowTest, LevelFiveCompletionShowsCardShopAndRatingApart) {
    GC::rateUsCount = 2;  // this completion brings the rating prompt too
    std::string overlaps = "not measured", offscreen;
    std::vector<std::string> shown;
    play(5, 20, [&](int frame) {
        if (frame == 2) press("/HUD/ObjBox/ObjOkBtn");
        if (frame == 4) {
            hub().objectiveCount = 10;  // the reward step, as the last beaten gangster brings it
            hub().gameControl();
        }
        const auto pieces = hudPieces(UiSystem::get().windowSize());
        overlaps = overlapping(pieces);
        offscreen = offScreen(pieces, UiSystem::get().windowSize());
        shown.clear();
        for (const char* p : {"/HUD/LevelCompletePanel", "/HUD/QuestionPanel", "/HUD/RateUsPanel"})
            if (engine->find(p)->activeInHierarchy()) shown.push_back(p);
    });
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(overlaps, "");
    EXPECT_EQ(offscreen, "");
    // Each panel's title reads on its own backing: white letters on the card's dark.
    auto white = [](glm::ivec3 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    for (const char* title :
         {"/HUD/LevelCompletePanel/Title", "/HUD/QuestionPanel/Title", "/HUD/RateUsPanel/Title"}) {
        SCOPED_TRACE(title);
        for (const UiElement& el : UiSystem::get().layout(glm::vec2(width_, height_)))
            if (el.object->path() == title) {
                const glm::vec2 c = el.rect.center();
                EXPECT_GT(count(int(c.x), height_ - int(c.y), 30, white), 20);
            }
    }
}

}  // namespace
}  // namespace ct::test
