#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "XvfbServer.h"
#include "platform/console/Console.h"
#include "platform/render/Window.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

// Counts presses bound to it from a scene's button.
class ClickCounter : public Component {
public:
    int clicks = 0;
    void count() { ++clicks; }
    static void reflect(TypeBuilder<ClickCounter>& t) {
        t.field("clicks", &ClickCounter::clicks).method("count", &ClickCounter::count);
    }
};

// Runs the test's hook every frame, to poke the window from inside its loop.
class FrameHook : public Component {
public:
    static inline std::function<void(int)> hook;
    void update() override {
        if (hook) hook(frame_);
        ++frame_;
    }
    static void reflect(TypeBuilder<FrameHook>&) {}

private:
    int frame_ = 0;
};

struct Shot {
    int exitCode = -1;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    glm::ivec3 at(int x, int y) const {  // x, y from the top left
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    bool uniform() const {
        for (size_t i = 3; i < rgb.size(); i += 3)
            if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2]) return false;
        return true;
    }
};

bool reddish(glm::ivec3 c) { return c.r > 60 && c.g < c.r / 2 && c.b < c.r / 2; }
bool greenish(glm::ivec3 c) { return c.g > 150 && c.r < 90 && c.b < 90; }
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// A camera at (0, 1, 0) looking along +Z, a sun, then the given objects.
std::string sceneWith(const std::string& objects, const std::string& light = R"("rotation": [50, 20, 0])") {
    return R"({"name": "T", "objects": [
        {"name": "Cam", "position": [0, 1, 0], "components": [
            {"type": "Camera", "background": [0.2, 0.3, 0.8, 1]}]},
        {"name": "Sun", )" + light + R"(, "components": [{"type": "Light", "shadows": true}]})" +
           (objects.empty() ? "" : ",") + objects + "]}";
}

}  // namespace

class WindowTest : public EngineFixture {
protected:
    static void SetUpTestSuite() {
        if (XvfbServer::installed()) server_ = new XvfbServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        if (!server_) GTEST_SKIP() << "Xvfb is not installed";
        if (!server_->running()) GTEST_SKIP() << server_->failure();
        types().add<ClickCounter>("ClickCounter");
        types().add<FrameHook>("FrameHook");
        EngineFixture::SetUp();
        FrameHook::hook = nullptr;
        dir_ = std::filesystem::temp_directory_path() /
               ("croaktown-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        FrameHook::hook = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        EngineFixture::TearDown();
    }

    // A fresh engine for the next case of a table.
    void restart() {
        engine.reset();
        engine = std::make_unique<Engine>(config);
    }

    Shot render(const std::string& json, int frames, WindowOptions opts = {}) {
        loadScene(json);
        Console console(*engine);
        opts.screenshot = (dir_ / "shot.png").string();
        opts.frames = frames;
        Shot s;
        s.exitCode = runWindowed(*engine, console, opts);
        int n = 0;
        unsigned char* px = stbi_load(opts.screenshot.c_str(), &s.width, &s.height, &n, 3);
        if (px) {
            s.rgb.assign(px, px + static_cast<size_t>(s.width) * s.height * 3);
            stbi_image_free(px);
        }
        return s;
    }

    static inline XvfbServer* server_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(WindowTest, ScreenshotRunWritesThePictureAndEndsTheGame) {
    Shot s = render(sceneWith(""), 3);
    EXPECT_EQ(s.exitCode, 0);
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    // Nothing but the camera's background.
    EXPECT_TRUE(s.uniform());
    const glm::ivec3 c = s.at(640, 360);
    EXPECT_NEAR(c.r, 51, 2);
    EXPECT_NEAR(c.b, 204, 2);
    EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(WindowTest, RedBoxInFrontOfTheCameraColoursTheCentre) {
    Shot s = render(sceneWith(R"({"name": "Box", "position": [0, 1, 3], "components": [
        {"type": "MeshShape", "primitive": "box", "color": [0.9, 0.1, 0.1, 1]}]})"), 5);
    EXPECT_EQ(s.exitCode, 0);
    ASSERT_FALSE(s.rgb.empty());
    EXPECT_FALSE(s.uniform());
    for (auto [x, y] : {std::pair{640, 360}, {620, 340}, {660, 380}})
        EXPECT_TRUE(reddish(s.at(x, y))) << x << "," << y << " is " << s.at(x, y).r << " " << s.at(x, y).g << " " << s.at(x, y).b;
    // The box is small on screen: the corners still show the sky.
    EXPECT_FALSE(reddish(s.at(20, 20)));
    EXPECT_NEAR(s.at(20, 20).b, 204, 3);
}

TEST_F(WindowTest, ShapesAndModelsLandWhereTheCameraLooks) {
    // Left-handed world: +X is to the right of a camera looking along +Z.
    struct Case {
        const char* what;
        std::string object;
        int x, y;
    } cases[] = {
        {"box to the right", R"({"name": "S", "position": [1.5, 1, 4], "components": [
            {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]})", 874, 360},
        {"box to the left", R"({"name": "S", "position": [-1.5, 1, 4], "components": [
            {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]})", 406, 360},
        {"sphere above", R"({"name": "S", "position": [0, 2.5, 5], "components": [
            {"type": "MeshShape", "primitive": "sphere", "color": [0.9, 0.1, 0.1, 1]}]})", 640, 160},
        {"capsule below", R"({"name": "S", "position": [0, -0.5, 4], "components": [
            {"type": "MeshShape", "primitive": "capsule", "size": [0.8, 1.6, 0.8], "color": [0.9, 0.1, 0.1, 1]}]})", 640, 590},
        {"car ahead", R"({"name": "S", "position": [0, 0, 8], "rotation": [0, 90, 0], "components": [
            {"type": "MeshShape", "model": "car", "color": [0.9, 0.1, 0.1, 1]}]})", 640, 385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        Shot s = render(sceneWith(c.object), 2);
        ASSERT_FALSE(s.rgb.empty());
        EXPECT_TRUE(reddish(s.at(c.x, c.y))) << s.at(c.x, c.y).r << " " << s.at(c.x, c.y).g << " " << s.at(c.x, c.y).b;
        EXPECT_FALSE(reddish(s.at(1280 - c.x, 720 - c.y)));
    }
}

TEST_F(WindowTest, SunlitFacesAreBrighterThanFacesTurnedAway) {
    // Looking straight down at a box: its top faces a sun that shines down,
    // and turns away from one that shines up.
    auto topOfBox = [&](const char* sunRotation) {
        restart();
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Sun", "rotation": )" + std::string(sunRotation) + R"(, "components": [{"type": "Light", "shadows": false}]},
            {"name": "Box", "components": [{"type": "MeshShape", "size": [3, 1, 3], "color": [0.8, 0.8, 0.8, 1]}]}]})";
        Shot s = render(json, 2);
        return s.rgb.empty() ? glm::ivec3(-1) : s.at(640, 360);
    };
    const glm::ivec3 lit = topOfBox("[90, 0, 0]");
    const glm::ivec3 dark = topOfBox("[-90, 0, 0]");
    EXPECT_GT(brightness(lit), brightness(dark) + 150) << brightness(lit) << " vs " << brightness(dark);
    EXPECT_GT(brightness(dark), 0);  // ambient light still shows it
}

TEST_F(WindowTest, FogHidesWhatLiesBeyondItsEnd) {
    const std::string fog = R"("rotation": [50, 20, 0], "components": [{"type": "Light", "fogColor": [0.1, 0.9, 0.1], "fogStart": 5, "fogEnd": 20}]})";
    auto centre = [&](float z) {
        restart();
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
            {"name": "Sun", )" + fog + R"(,
            {"name": "Box", "position": [0, 1, )" + std::to_string(z) + R"(], "scale": [8, 8, 1], "components": [
                {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]}]})";
        Shot s = render(json, 2);
        return s.rgb.empty() ? glm::ivec3(-1) : s.at(640, 360);
    };
    EXPECT_TRUE(reddish(centre(4)));
    EXPECT_TRUE(greenish(centre(40)));
}

TEST_F(WindowTest, HudIsDrawnOverTheSceneAndKeepsItsAnchorsOnResize) {
    // A green square pinned to the top right corner, a dark panel with white
    // text at the bottom left.
    const std::string hud = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
            {"type": "Image", "color": [0, 1, 0, 1]}]},
        {"name": "Panel", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 80]},
            {"type": "Image", "color": [0, 0, 0, 1]}], "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "Mission complete", "fontSize": 40,
                                            "color": [1, 1, 1, 1], "alignment": 4}]}]}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]})";
    FrameHook::hook = [](int frame) {
        if (frame == 2) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 540);
    };
    Shot s = render(sceneWith(hud), 8);
    ASSERT_EQ(s.width, 960);
    ASSERT_EQ(s.height, 540);
    EXPECT_TRUE(greenish(s.at(960 - 50, 50)));
    EXPECT_FALSE(greenish(s.at(960 - 150, 50)));
    int bright = 0, dark = 0;
    for (int y = 540 - 80; y < 540; ++y)
        for (int x = 0; x < 400; ++x) (brightness(s.at(x, y)) > 600 ? bright : dark)++;
    EXPECT_GT(bright, 300);  // the letters
    EXPECT_GT(dark, bright);  // on the panel
}

TEST_F(WindowTest, ClickOnAButtonRunsItsBindingAndAMissDoesNot) {
    // Button at 100..300 x 100..200 pixels from the bottom left: 520..620 from the top.
    const std::string scene = sceneWith(R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
                {"type": "Image", "color": [0.9, 0.9, 0.9, 1]},
                {"type": "Button", "onClick": [{"target": "/Counter", "method": "count"}]}]}]})");
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    };
    FrameHook::hook = [&](int frame) {
        if (frame == 2) mouse(SDL_MOUSEBUTTONDOWN, 200, 570);
        if (frame == 4) mouse(SDL_MOUSEBUTTONUP, 200, 570);
        if (frame == 6) mouse(SDL_MOUSEBUTTONDOWN, 700, 570);  // beside the button
        if (frame == 8) mouse(SDL_MOUSEBUTTONUP, 700, 570);
    };
    Shot s = render(scene, 12);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(obj("/Counter").getComponent<ClickCounter>()->clicks, 1);
}

TEST_F(WindowTest, NoDisplayIsAClearFailure) {
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    // Nothing listens there, and SDL may not fall back to an off-screen driver.
    ::setenv("DISPLAY", ":9999", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    loadScene(sceneWith(""));
    Console console(*engine);
    WindowOptions opts;
    opts.screenshot = (dir_ / "none.png").string();
    opts.frames = 1;
    testing::internal::CaptureStderr();
    const int code = runWindowed(*engine, console, opts);
    const std::string err = testing::internal::GetCapturedStderr();
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(code, 0);
    EXPECT_FALSE(std::filesystem::exists(opts.screenshot));
    EXPECT_NE(err.find("croaktown:"), std::string::npos) << err;
}

}  // namespace ct::test
