/*
 * Drives the real window loop with small scenes written as JSON and judges the result by the
 * pixels of the screenshot it leaves, or by what the game saw of keys, mouse and touch. A test
 * builds a scene string, usually through sceneWith(), and passes it to render(), which loads it,
 * runs the loop for a number of frames and decodes the picture into a Shot. To act in the middle
 * of a run, a test stores a lambda in FrameHook::hook, and the scene needs an object with a
 * FrameHook component to call it. That hook is static and outlives an engine, so SetUp and
 * TearDown clear it. Tests that run several scenes call restart() between them.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenFade.h"
#include "support/EngineFixture.h"
#include "support/XvfbFixture.h"

namespace ct::test {

namespace {

// Counts presses bound to it from a scene's button.
class ClickCounter : public Component {
public:
    // Read after the run through obj(...).getComponent, since the engine and its scene outlive the
    // window loop.
    int clicks = 0;
    void count() { ++clicks; }
    // Scene files bind buttons by method name. Both names lead to the same counter, so a test can
    // bind a button to the "nextGun" operation without a real weapon behind it.
    static void reflect(TypeBuilder<ClickCounter>& t) {
        t.field("clicks", &ClickCounter::clicks)
            .method("count", &ClickCounter::count)
            .method("nextGun", &ClickCounter::count);
    }
};

// Runs the test's hook every frame, to poke the window from inside its loop.
class FrameHook : public Component {
public:
    // Shared by every FrameHook and untouched by restart(). The lambdas stored here mostly capture
    // a test's locals by reference, so it must not be called once that test has returned.
    static inline std::function<void(int)> hook;
    // The number is handed over before it is raised, so the first update of a component sees frame
    // 0.
    void update() override {
        if (hook) hook(frame_);
        ++frame_;
    }
    static void reflect(TypeBuilder<FrameHook>&) {}

private:
    // Kept per component, not static: a scene loaded afresh counts from 0 again even when the hook
    // stays the same.
    int frame_ = 0;
};

// The outcome of one run. An empty rgb means that no picture could be read, and at() must not be
// called then, because it does not check its index. The exit code starts at -1 so that a run that
// never reported cannot pass for a success.
struct Shot {
    int exitCode = -1;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    glm::ivec3 at(int x, int y) const {  // x, y from the top left
        // Rows are packed with three bytes a pixel and no padding: in a picture 1280 wide, (640,
        // 360) starts at (360 * 1280 + 640) * 3 = 1384320. The cast makes the whole product
        // size_t.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Compares each pixel with the first one, exactly and without tolerance. An empty picture also
    // counts as uniform, so check that rgb holds something before relying on a true result.
    bool uniform() const {
        for (size_t i = 3; i < rgb.size(); i += 3)
            if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2]) return false;
        return true;
    }
};

// Compares red with the other channels, so a shaded red face still passes as long as red stays
// above 60. The background of sceneWith(), about (51, 77, 204), fails on its red alone, and so
// does the (-1, -1, -1) some tests use for a missing picture.
bool reddish(glm::ivec3 c) { return c.r > 60 && c.g < c.r / 2 && c.b < c.r / 2; }
// Fixed limits, not ratios: meant for flat colours such as the HUD's pure green or fog of (0.1,
// 0.9, 0.1), which comes to about (26, 230, 26).
bool greenish(glm::ivec3 c) { return c.g > 150 && c.r < 90 && c.b < 90; }
// The plain sum of the channels, from 0 to 765. The thresholds in the tests below are on this
// scale.
int brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

// A camera at (0, 1, 0) looking along +Z, a sun, then the given objects.
std::string sceneWith(const std::string& objects,
                      const std::string& light = R"("rotation": [50, 20, 0])") {
    // The objects are pasted in as raw JSON after the sun, so the string may hold several of them
    // with commas between. The comma before them is added only when there are some, as JSON allows
    // none before the closing bracket.
    return R"({"name": "T", "objects": [
        {"name": "Cam", "position": [0, 1, 0], "components": [
            {"type": "Camera", "background": [0.2, 0.3, 0.8, 1]}]},
        {"name": "Sun", )" +
           light + R"(, "components": [{"type": "Light", "shadows": true}]})" +
           (objects.empty() ? "" : ",") + objects + "]}";
}

}  // namespace

// Keeps a scratch directory for the screenshots beside the engine of the base fixture, and holds
// the helpers that run one scene and turn its picture into a Shot.
class WindowTest : public XvfbFixture {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, so nothing below it happens. The test body is then
        // not run, but gtest still calls TearDown, which has to cope with an unset dir_.
        if (const std::string why = noDisplay(); !why.empty()) GTEST_SKIP() << why;
        // Scenes name these components by the strings given here, so they have to be registered
        // before a test loads its JSON.
        types().add<ClickCounter>("ClickCounter");
        types().add<FrameHook>("FrameHook");
        EngineFixture::SetUp();
        FrameHook::hook = nullptr;
        // The process id keeps test processes running side by side from overwriting each other's
        // pictures.
        dir_ = std::filesystem::temp_directory_path() /
               ("croaktown-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The stored lambda may refer to locals of the test body, which are gone by now.
        FrameHook::hook = nullptr;
        std::error_code ec;
        // The error_code overload reports a failure instead of throwing, so cleaning up cannot
        // fail a test.
        std::filesystem::remove_all(dir_, ec);
        EngineFixture::TearDown();
    }

    void shadowFollowsAMovedCaster(int moveAt);

    // A fresh engine for the next case of a table.
    void restart() {
        // The old engine is destroyed before the new one is built. With the assignment alone the
        // new one would be constructed first and two engines would live at once for a moment.
        engine.reset();
        engine = std::make_unique<Engine>(config);
    }

    // Loads the scene into the current engine, runs it and reads the picture back. The caller's
    // options are taken by value, and their screenshot path and frame count are always replaced.
    // Since TearDown removes dir_, the first render of a test starts without an old shot.png, and
    // an empty rgb then tells that the run wrote none.
    Shot render(const std::string& json, int frames, WindowOptions opts = {}) {
        loadScene(json);
        Console console(*engine);
        opts.screenshot = (dir_ / "shot.png").string();
        opts.frames = frames;
        Shot s;
        s.exitCode = runWindowed(*engine, console, opts);
        int n = 0;
        // The 3 asks for three channels whatever the file holds, which is what Shot::at() counts
        // on; n receives the file's own number and is not used. On failure the pointer is null and
        // rgb stays empty.
        unsigned char* px = stbi_load(opts.screenshot.c_str(), &s.width, &s.height, &n, 3);
        if (px) {
            s.rgb.assign(px, px + static_cast<size_t>(s.width) * s.height * 3);
            stbi_image_free(px);
        }
        return s;
    }

    std::filesystem::path dir_;
};

// The base case for all the others: default window size, a clean exit code, and a quit request
// raised by reaching the frame count, with nobody asking for it.
TEST_F(WindowTest, ScreenshotRunWritesThePictureAndEndsTheGame) {
    Shot s = render(sceneWith(""), 3);
    EXPECT_EQ(s.exitCode, 0);
    ASSERT_EQ(s.width, 1280);
    ASSERT_EQ(s.height, 720);
    // Nothing but the camera's background.
    EXPECT_TRUE(s.uniform());
    // The background of (0.2, 0.3, 0.8) times 255 gives a red of 51 and a blue of 204. The margin
    // of 2 leaves room for rounding.
    const glm::ivec3 c = s.at(640, 360);
    EXPECT_NEAR(c.r, 51, 2);
    EXPECT_NEAR(c.b, 204, 2);
    EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(WindowTest, RedBoxInFrontOfTheCameraColoursTheCentre) {
    // The box is at the camera's own height of 1 m and straight ahead, so its middle falls on the
    // centre of the picture, (640, 360). The points tested lie 20 pixels around it.
    Shot s = render(sceneWith(R"({"name": "Box", "position": [0, 1, 3], "components": [
        {"type": "MeshShape", "primitive": "box", "color": [0.9, 0.1, 0.1, 1]}]})"),
                    5);
    EXPECT_EQ(s.exitCode, 0);
    ASSERT_FALSE(s.rgb.empty());
    EXPECT_FALSE(s.uniform());
    for (auto [x, y] : {std::pair{640, 360}, {620, 340}, {660, 380}})
        EXPECT_TRUE(reddish(s.at(x, y))) << x << "," << y << " is " << s.at(x, y).r << " "
                                         << s.at(x, y).g << " " << s.at(x, y).b;
    // The box is small on screen: the corners still show the sky.
    EXPECT_FALSE(reddish(s.at(20, 20)));
    EXPECT_NEAR(s.at(20, 20).b, 204, 3);
}

TEST_F(WindowTest, ShapesAndModelsLandWhereTheCameraLooks) {
    // Left-handed world: +X is to the right of a camera looking along +Z.
    struct Case {
        const char* what;
        std::string object;
        // Where the object should appear. A picture 720 high with a 60 degree view has 720 / (2
        // tan 30deg) = 623.5 pixels for 1 m at 1 m. The box 1.5 m to the right at 4 m is thus 1.5
        // / 4 * 623.5 = 234 pixels off the centre, at x = 874. The sphere, 1.5 m above the camera
        // at 5 m, has its middle near y = 173, so 160 is still on it.
        int x, y;
    } cases[] = {
        {"box to the right", R"({"name": "S", "position": [1.5, 1, 4], "components": [
            {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]})",
         874, 360},
        {"box to the left", R"({"name": "S", "position": [-1.5, 1, 4], "components": [
            {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]})",
         406, 360},
        {"sphere above", R"({"name": "S", "position": [0, 2.5, 5], "components": [
            {"type": "MeshShape", "primitive": "sphere", "color": [0.9, 0.1, 0.1, 1]}]})",
         640, 160},
        {"capsule below", R"({"name": "S", "position": [0, -0.5, 4], "components": [
            {"type": "MeshShape", "primitive": "capsule", "size": [0.8, 1.6, 0.8], "color": [0.9, 0.1, 0.1, 1]}]})",
         640, 590},
        {"car ahead",
         R"({"name": "S", "position": [0, 0, 8], "rotation": [0, 90, 0], "components": [
            {"type": "MeshShape", "model": "car", "color": [0.9, 0.1, 0.1, 1]}]})",
         640, 385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh engine the objects and the quit request of the case before could carry
        // over into this one.
        restart();
        Shot s = render(sceneWith(c.object), 2);
        ASSERT_FALSE(s.rgb.empty());
        EXPECT_TRUE(reddish(s.at(c.x, c.y)))
            << s.at(c.x, c.y).r << " " << s.at(c.x, c.y).g << " " << s.at(c.x, c.y).b;
        // The same point mirrored through the centre must not be red. For the box to the right
        // that is (406, 360), where it would show if the X axis were flipped.
        EXPECT_FALSE(reddish(s.at(1280 - c.x, 720 - c.y)));
    }
}

TEST_F(WindowTest, SunlitFacesAreBrighterThanFacesTurnedAway) {
    // Looking straight down at a box: its top faces a sun that shines down,
    // and turns away from one that shines up.
    auto topOfBox = [&](const char* sunRotation) {
        // Shadows are off in this scene, so only the angle between the face and the sun can make
        // the difference between the two pictures.
        restart();
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Sun", "rotation": )" +
                           std::string(sunRotation) +
                           R"(, "components": [{"type": "Light", "shadows": false}]},
            {"name": "Box", "components": [{"type": "MeshShape", "size": [3, 1, 3], "color": [0.8, 0.8, 0.8, 1]}]}]})";
        Shot s = render(json, 2);
        // A missing picture gives -1 in each channel, a brightness of -3, which fails the check
        // that even the dark face is above 0.
        return s.rgb.empty() ? glm::ivec3(-1) : s.at(640, 360);
    };
    const glm::ivec3 lit = topOfBox("[90, 0, 0]");
    const glm::ivec3 dark = topOfBox("[-90, 0, 0]");
    EXPECT_GT(brightness(lit), brightness(dark) + 150)
        << brightness(lit) << " vs " << brightness(dark);
    EXPECT_GT(brightness(dark), 0);  // ambient light still shows it
}

// The sun's shadow maps are kept while nothing in them changes, and drawn
// again when a caster moves: a box moved after some frames leaves the same
// picture as a box that stood there from the start, shadow included. Early
// on the box is still new; later it has joined the still map.
TEST_F(WindowTest, ShadowFollowsACasterMovedAfterTheMapWasKept) {
    for (const int moveAt : {8, 90}) {
        SCOPED_TRACE("moved at frame " + std::to_string(moveAt));
        shadowFollowsAMovedCaster(moveAt);
    }
}

// Takes three pictures with the same frame count: the box at 1.5 throughout, moved from -1.5 to
// 1.5 at frame moveAt, and at -1.5 throughout. The second must match the first. The third must
// not, which proves that the comparison would notice a box or a shadow in the wrong place.
void WindowTest::shadowFollowsAMovedCaster(int moveAt) {
    auto shot = [&](float startX, float movedX) {
        restart();
        // Each of the three runs calls setPosition at moveAt, even when the box goes nowhere, so
        // they differ only in the coordinates. movedX is copied because the hook stays stored
        // after shot() has returned.
        FrameHook::hook = [&, movedX](int frame) {
            if (frame == moveAt) obj("/Box").transform().setPosition({movedX, 0.5f, 0});
        };
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 7, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Sun", "rotation": [55, 30, 0], "components": [{"type": "Light", "shadows": true}]},
            {"name": "Hook", "components": [{"type": "FrameHook"}]},
            {"name": "Ground", "components": [{"type": "MeshShape", "primitive": "plane", "size": [30, 1, 30],
               "color": [0.8, 0.8, 0.8, 1]}]},
            {"name": "Box", "position": [)" +
                           std::to_string(startX) + R"(, 0.5, 0], "components": [
               {"type": "MeshShape", "size": [1, 1, 1], "color": [0.9, 0.1, 0.1, 1]}]}]})";
        // Ends a few frames after the move, so the picture shows what is drawn once the caster has
        // changed.
        return render(json, moveAt + 6);
    };
    // Pixels whose brightness differs by more than a little.
    auto differing = [](const Shot& a, const Shot& b) {
        // Both pictures must have the same size, as b is read at a's coordinates; the size checks
        // further down come first for that reason. A pixel counts when its channel sums differ by
        // more than 30 of 765, which passes over small shading noise.
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                n += std::abs(brightness(a.at(x, y)) - brightness(b.at(x, y))) > 30;
        return n;
    };
    const Shot still = shot(1.5f, 1.5f);
    const Shot moved = shot(-1.5f, 1.5f);
    const Shot stayed = shot(-1.5f, -1.5f);
    ASSERT_FALSE(still.rgb.empty());
    ASSERT_EQ(moved.rgb.size(), still.rgb.size());
    ASSERT_EQ(stayed.rgb.size(), still.rgb.size());
    // For scale: the top of the box is 6 m below the camera, so its 1 m side is 623.5 / 6 = 104
    // pixels and the top alone covers some 10800. A shadow left behind would far exceed 200, while
    // stray edge pixels stay below it.
    EXPECT_LT(differing(moved, still), 200) << "the shadow stayed where the box was";
    // The box and its shadow elsewhere: the comparison can tell.
    EXPECT_GT(differing(stayed, still), 5000);
}

TEST_F(WindowTest, LampLightsWhatIsInItsRangeOnly) {
    // A dim night, a lamp 1 m over the ground ahead; the camera looks down at its pool of light.
    auto ground = [&](const char* lampRange, int x, int y) {
        // The lamp has no shape of its own, so the camera above sees past it to the ground. The
        // moon's weak light and ambient keep unlit ground dark without making it black, hence the
        // limit of 40 instead of 0.
        restart();
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 4, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Moon", "rotation": [90, 0, 0], "components": [
                {"type": "Light", "intensity": 0.02, "ambient": [0.03, 0.03, 0.03], "shadows": false}]},
            {"name": "Lamp", "position": [0, 1, 0], "components": [
                {"type": "Light", "lightType": "point", "range": )" +
                           std::string(lampRange) + R"(, "color": [1, 1, 1], "intensity": 1}]},
            {"name": "Ground", "components": [
                {"type": "MeshShape", "primitive": "plane", "size": [30, 1, 30], "color": [0.8, 0.8, 0.8, 1]}]}]})";
        Shot s = render(json, 2);
        return s.rgb.empty() ? -1 : brightness(s.at(x, y));
    };
    const int under = ground("3", 640, 360);
    EXPECT_GT(under, 300);
    // Pixel (40, 40) is 600 and 320 pixels off the centre. From 4 m up that is about 3.8 m and 2.1
    // m on the ground, or 4.4 m from the point below the lamp, well outside its range.
    EXPECT_LT(ground("3", 40, 40), 40);      // beyond its 3 m
    EXPECT_LT(ground("0.5", 640, 360), 40);  // too short to reach the ground
}

TEST_F(WindowTest, FogHidesWhatLiesBeyondItsEnd) {
    // Closes the sun object itself, components included, so it takes the place of what sceneWith()
    // would have written after the name.
    const std::string fog =
        R"("rotation": [50, 20, 0], "components": [{"type": "Light", "fogColor": [0.1, 0.9, 0.1], "fogStart": 5, "fogEnd": 20}]})";
    auto centre = [&](float z) {
        restart();
        std::string json = R"({"name": "T", "objects": [
            {"name": "Cam", "position": [0, 1, 0], "components": [{"type": "Camera"}]},
            {"name": "Sun", )" +
                           fog + R"(,
            {"name": "Box", "position": [0, 1, )" +
                           std::to_string(z) + R"(], "scale": [8, 8, 1], "components": [
                {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]}]})";
        Shot s = render(json, 2);
        return s.rgb.empty() ? glm::ivec3(-1) : s.at(640, 360);
    };
    // At 4 m the box is nearer than fogStart and keeps its red. At 40 m it is past fogEnd, and as
    // nothing in the scene is green, a green centre can only be the fog's colour.
    EXPECT_TRUE(reddish(centre(4)));
    EXPECT_TRUE(greenish(centre(40)));
}

TEST_F(WindowTest, ParticlesAndLinesShowWhereTheyLie) {
    // Particles hold still 6 m ahead and 1.5 m to the left; a green band runs
    // up from 0.5 m to 1.5 m, 1 m to the right; a second burst sits behind a
    // grey wall. 1 m at 6 m is 104 pixels.
    const std::string burst =
        R"("startSpeed": 0, "startSize": 1, "emissionRate": 300, "duration": 0.01,
                                 "looping": false, "startLifetime": )";
    // The lifetime is pasted in as the last JSON value of both bursts. With 50 seconds the spots
    // have hardly aged after 8 frames; with 0.15 they are near their end.
    auto shoot = [&](const std::string& lifetime) {
        restart();
        return render(sceneWith(R"({"name": "Burst", "position": [-1.5, 1, 6], "components": [
            {"type": "ParticleSystem", "color": [1, 0.1, 0.1, 1], )" +
                                burst + lifetime + R"(}]},
            {"name": "Tracer", "components": [{"type": "LineRenderer", "positions": [[1, 0.5, 6], [1, 1.5, 6]],
                "startWidth": 0.2, "endWidth": 0.2, "color": [0.1, 1, 0.1, 1]}]},
            {"name": "Wall", "position": [0, -1.5, 5], "scale": [6, 2, 0.2], "components": [
                {"type": "MeshShape", "color": [0.5, 0.5, 0.5, 1]}]},
            {"name": "Hidden", "position": [0, -1.5, 8], "components": [
                {"type": "ParticleSystem", "color": [1, 0.1, 0.1, 1], )" +
                                burst + lifetime + "}]}"),
                      8);
    };
    Shot s = shoot("50");
    ASSERT_FALSE(s.rgb.empty());
    const auto rgb = [&](int x, int y) {
        const glm::ivec3 c = s.at(x, y);
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    };
    // At 104 pixels a metre the burst 1.5 m to the left is centred at 640 - 156 = 484. It is 1 m
    // wide and so reaches 52 pixels to each side, which puts the point 80 pixels away outside it.
    EXPECT_TRUE(reddish(s.at(484, 360))) << rgb(484, 360);
    EXPECT_FALSE(reddish(s.at(484 + 80, 360))) << rgb(484 + 80, 360);
    // The band is centred at 640 + 104 = 744. It is 0.2 m wide, about 10 pixels to each side, and
    // runs 0.5 m or 52 pixels up and down from the middle. So 40 above is still on it, while 30 to
    // the side and 80 above are off.
    EXPECT_TRUE(greenish(s.at(744, 360))) << rgb(744, 360);
    EXPECT_TRUE(greenish(s.at(744, 360 - 40))) << rgb(744, 360 - 40);
    EXPECT_FALSE(greenish(s.at(744 + 30, 360))) << rgb(744 + 30, 360);
    EXPECT_FALSE(greenish(s.at(744, 360 - 80))) << rgb(744, 360 - 80);  // past its end
    // The wall hides the burst behind it.
    EXPECT_FALSE(reddish(s.at(640, 360 + 260))) << rgb(640, 360 + 260);

    EXPECT_GT(s.at(484, 360).r, 200);

    // Particles fade out over their life: 8 frames into 9 the spots barely show.
    Shot faded = shoot("0.15");
    ASSERT_FALSE(faded.rgb.empty());
    // Set against the red of over 200 just checked for fresh particles: low red together with high
    // blue means that the sky shows through the spot.
    EXPECT_LT(faded.at(484, 360).r, 150);
    EXPECT_GT(faded.at(484, 360).b, 120);  // mostly the sky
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
    // The resize comes from inside the loop because the window exists only while it runs. The
    // remaining frames give the new size time to reach the layout before the picture is taken.
    FrameHook::hook = [](int frame) {
        if (frame == 2) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 540);
    };
    Shot s = render(sceneWith(hud), 8);
    ASSERT_EQ(s.width, 960);
    ASSERT_EQ(s.height, 540);
    // In the smaller window the square covers x from 860 to 959 and y from 0 to 99. Laid out for
    // the old width of 1280 it would lie past the right edge and not be seen at all.
    EXPECT_TRUE(greenish(s.at(960 - 50, 50)));
    EXPECT_FALSE(greenish(s.at(960 - 150, 50)));
    int bright = 0, dark = 0;
    // Sorts the 400 x 80 pixels of the panel into white and the rest. Counting spares the test
    // from knowing where each letter falls; enough white shows there is text, and more dark than
    // white shows it sits on the panel.
    for (int y = 540 - 80; y < 540; ++y)
        for (int x = 0; x < 400; ++x) (brightness(s.at(x, y)) > 600 ? bright : dark)++;
    EXPECT_GT(bright, 300);   // the letters
    EXPECT_GT(dark, bright);  // on the panel
}

TEST_F(WindowTest, WorldCanvasIsDrawnAtItsObjectOnlyWhenInFront) {
    // A 1 m green panel 4 m ahead of the camera, or 4 m behind it.
    auto centre = [&](float z) {
        // The canvas is 100 units wide and scaled by 0.01, which makes the panel 1 m across in the
        // world.
        restart();
        Shot s = render(sceneWith(R"({"name": "Bar", "position": [0, 1, )" + std::to_string(z) +
                                  R"(], "scale": [0.01, 0.01, 0.01], "components": [
            {"type": "Canvas", "worldSpace": true}, {"type": "RectTransform", "sizeDelta": [100, 100]}],
            "children": [{"name": "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0, 1, 0, 1]}]}]})"),
                        2);
        return s;
    };
    Shot ahead = centre(4);
    ASSERT_FALSE(ahead.rgb.empty());
    EXPECT_TRUE(greenish(ahead.at(640, 360)));
    // 1 m at 4 m fills 720 / (2 tan 30deg) / 4 = 156 pixels.
    EXPECT_TRUE(greenish(ahead.at(640 + 70, 360)));
    // Half of 156 is 78, so 70 pixels from the centre is still on the panel and 90 is beyond it.
    EXPECT_FALSE(greenish(ahead.at(640 + 90, 360)));
    Shot behind = centre(-4);
    ASSERT_FALSE(behind.rgb.empty());
    // Nothing else in the scene is visible, so a panel wrongly projected from behind would break
    // the even background. The check for an empty picture comes first because uniform() is true
    // for one.
    EXPECT_TRUE(behind.uniform());
}

TEST_F(WindowTest, MinimapShowsStreetsAndMarkersAroundTheHero) {
    // Map 200 x 200 pixels at the top left, 50 m around the hero: 2 pixels a metre,
    // north (+Z) up. A street runs east-west through him, a building stands
    // 30 m east, a red "R" waits 25 m north.
    const std::string scene = sceneWith(R"({"name": "Hero", "position": [0, 0, 500], "components": [
            {"type": "MinimapMarker", "isPlayer": true, "color": [0, 1, 0, 1]}]},
        {"name": "Street", "position": [0, 0, 500], "rotation": [0, 90, 0], "components": [
            {"type": "MeshShape", "primitive": "plane", "pattern": "road", "size": [10, 1, 400]}]},
        {"name": "Block", "position": [30, 0, 500], "components": [
            {"type": "MeshShape", "model": "building", "size": [12, 20, 12]}]},
        {"name": "Boss", "position": [0, 0, 525], "components": [
            {"type": "MinimapMarker", "label": "R", "color": [1, 0, 0, 1], "size": 2}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Map", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 200]},
                {"type": "Minimap", "target": "/Hero", "worldRadius": 50}]}]})");
    Shot s = render(scene, 2);
    ASSERT_FALSE(s.rgb.empty());
    auto street = [](glm::ivec3 c) { return c.r > 130 && c.r < 170 && std::abs(c.r - c.b) < 15; };
    // The hero is at the map's centre, (100, 100). The street is 10 m wide and so covers 10 pixels
    // above and below that; x = 20 is 40 m to the west and x = 180 is 40 m to the east. A row of
    // 140 lies 20 m south, clear of it.
    EXPECT_TRUE(street(s.at(20, 100)));      // the street west of the hero
    EXPECT_TRUE(street(s.at(180, 95)));      // and east of him
    EXPECT_FALSE(street(s.at(20, 140)));     // 20 m south: no street
    // 30 m east is x = 160. The 12 m building reaches 6 m or 12 pixels north, to y = 88, while the
    // street ends at y = 90, so this row shows the building with no street in it.
    const glm::ivec3 block = s.at(160, 88);  // the building, north of the street's edge
    EXPECT_TRUE(block.b > block.r && block.r < 100) << block.r << " " << block.g << " " << block.b;
    int red = 0;
    // The marker 25 m north is centred at (100, 50). The search covers 15 pixels around it, as the
    // strokes of the letter fill only part of that square.
    for (int y = 35; y < 65; ++y)
        for (int x = 85; x < 115; ++x) red += reddish(s.at(x, y));
    EXPECT_GT(red, 10);                    // the letter
    EXPECT_TRUE(greenish(s.at(100, 97)));  // the hero's arrow at the centre
}

TEST_F(WindowTest, ClickOnAButtonRunsItsBindingAndAMissDoesNot) {
    // Button at 100..300 x 100..200 pixels from the bottom left: 520..620 from the top.
    const std::string scene =
        sceneWith(R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
                {"type": "Image", "color": [0.9, 0.9, 0.9, 1]},
                {"type": "Button", "onClick": [{"target": "/Counter", "method": "count"}]}]}]})");
    auto mouse = pushMouse;
    // Mouse positions count from the top, so y = 570 is 150 from the bottom, in the middle of the
    // button. Press and release fall in different frames, and the second pair has the same height
    // but an x outside 100..300, so only the position can make the difference.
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

namespace {

// Call it from a FrameHook, while the window exists, because the event is addressed to the window
// of the current GL context. SDL copies the event, so the local may go out of scope. Pushing it
// does not change SDL's own keyboard state: only code that handles the events sees the key.
void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode code) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = key;
    ev.key.keysym.scancode = code;
    SDL_PushEvent(&ev);
}

// Text typed into whatever has the keyboard, as the window's event queue gets it.
void pushText(const char* text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    // The event holds a fixed buffer of 32 bytes, so longer text is cut off and still ends in a
    // zero.
    std::snprintf(ev.text.text, sizeof ev.text.text, "%s", text);
    SDL_PushEvent(&ev);
}

// A counter and one on-screen button bound to the "nextGun" operation.
std::string gunButtonScene() {
    // The button lists no keys of its own. A key can press it only through the name of the method
    // it is bound to.
    return sceneWith(R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gun", "components": [
                {"type": "RectTransform", "sizeDelta": [120, 60]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "/Counter", "method": "nextGun"}]}]}]})");
}

}  // namespace

TEST_F(WindowTest, TouchTapsButtonsAndDragsTheJoystick) {
    // A button at the bottom left (100..300 x 520..620 from the top) and a
    // joystick pad of 200 pixels centred at (1000, 500) from the top.
    const std::string scene =
        sceneWith(R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
                {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "/Counter", "method": "count"}]}]},
            {"name": "Pad", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "sizeDelta": [200, 200], "anchoredPosition": [1000, 220]},
                {"type": "Image", "color": [1, 1, 1, 0.3]}, {"type": "Joystick"}]}]})");
    // SDL gives touch positions as fractions of the window, not pixels: (200, 570) becomes about
    // (0.16, 0.79). The divisors assume the default size of 1280 x 720.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x / 1280.0f;
        ev.tfinger.y = y / 720.0f;
        ev.tfinger.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&ev);
    };
    // after starts at 1 so that the final check for 0 fails if the run never gets to frame 13.
    float horizontal = 0, vertical = 0, after = 1;
    FrameHook::hook = [&](int frame) {
        if (frame == 2) finger(SDL_FINGERDOWN, 7, 200, 570);
        if (frame == 4) finger(SDL_FINGERUP, 7, 200, 570);
        if (frame == 6) finger(SDL_FINGERDOWN, 8, 1000, 500);
        // The pad is 200 pixels wide, so 100 to the right of its centre is its edge and should
        // give nearly the whole axis. The y stays at the centre, which keeps the vertical axis
        // near 0.
        if (frame == 7) finger(SDL_FINGERMOTION, 8, 1100, 500);  // full right
        // The axes are read while the finger is still down, three frames after it moved, and only
        // then is the lift sent.
        if (frame == 10) {
            horizontal = Input::get().getAxis("Horizontal");
            vertical = Input::get().getAxis("Vertical");
            finger(SDL_FINGERUP, 8, 1100, 500);
        }
        if (frame == 13) after = Input::get().getAxis("Horizontal");
    };
    Shot s = render(scene, 16);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(obj("/Counter").getComponent<ClickCounter>()->clicks, 1);
    EXPECT_GT(horizontal, 0.9f);
    EXPECT_NEAR(vertical, 0.0f, 0.05f);
    EXPECT_EQ(after, 0.0f);  // the stick springs back when the finger lifts
}

TEST_F(WindowTest, KeysReachTheGameByName) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode code;
        const char* name;
    } cases[] = {
        {SDLK_w, SDL_SCANCODE_W, "w"},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, "space"},
        {SDLK_e, SDL_SCANCODE_E, "e"},
        {SDLK_g, SDL_SCANCODE_G, "g"},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, "return"},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "escape"},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        bool sawDown = false, heldWhileDown = false, sawUp = false;
        float vertical = 0, horizontal = 0;
        // The press is sent at frame 1 and the release at frame 4, so frame 3 lies between them
        // and the key must count as held. Down and up are gathered over the whole run because the
        // test does not fix the frame in which each is reported.
        FrameHook::hook = [&](int frame) {
            Input& in = Input::get();
            sawDown = sawDown || in.getKeyDown(c.name);
            sawUp = sawUp || in.getKeyUp(c.name);
            if (frame == 3) {
                heldWhileDown = in.getKey(c.name);
                vertical = in.getAxis("Vertical");
                horizontal = in.getAxis("Horizontal");
            }
            if (frame == 1) pushKey(SDL_KEYDOWN, c.key, c.code);
            if (frame == 4) pushKey(SDL_KEYUP, c.key, c.code);
        };
        Shot s = render(sceneWith(R"({"name": "Hook", "components": [{"type": "FrameHook"}]})"), 8);
        EXPECT_EQ(s.exitCode, 0);
        EXPECT_TRUE(sawDown);
        EXPECT_TRUE(heldWhileDown);
        EXPECT_TRUE(sawUp);
        // Of the keys in the table only W drives the vertical axis and only the left arrow the
        // horizontal one, to -1. The others must leave both at 0.
        EXPECT_EQ(vertical, c.key == SDLK_w ? 1.0f : 0.0f);
        EXPECT_EQ(horizontal, c.key == SDLK_LEFT ? -1.0f : 0.0f);
    }
}

TEST_F(WindowTest, KeyPressesTheOnScreenButtonOfItsOperation) {
    const std::string scene = gunButtonScene();
    FrameHook::hook = [](int frame) {
        if (frame == 2) pushKey(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R);
        if (frame == 3) pushKey(SDL_KEYUP, SDLK_r, SDL_SCANCODE_R);
        // The unbound key goes through the same path, so a count of 2 would mean that any key
        // presses the button.
        if (frame == 4) pushKey(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T);  // stands for nothing
    };
    Shot s = render(scene, 8);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(obj("/Counter").getComponent<ClickCounter>()->clicks, 1);
}

TEST_F(WindowTest, BackquoteOpensTheConsoleAndItsCommandsRun) {
    // Holds the last frame the game ran, which shows how early the console's command ended the
    // loop.
    int lastFrame = -1;
    bool typingReachedGame = false;
    FrameHook::hook = [&](int frame) {
        lastFrame = frame;
        typingReachedGame = typingReachedGame || Input::get().getKey("q");
        if (frame == 1) pushKey(SDL_KEYDOWN, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
        if (frame == 2) pushKey(SDL_KEYUP, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
        if (frame == 4) {
            // A keyboard produces both a text event and a key event for a letter. The text fills
            // the console's line, and the key event is what could leak into the game, so both are
            // sent.
            pushText("quit");
            // Typing in the console is not playing: the letters stay out of the game.
            pushKey(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
        }
        if (frame == 6) pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
        if (frame == 7) pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
    };
    Shot s = render(sceneWith(R"({"name": "Hook", "components": [{"type": "FrameHook"}]})"), 60);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_TRUE(engine->app().quitRequested());
    EXPECT_LT(lastFrame, 20);  // the console's quit ended the run long before 60 frames
    // The run ended before its frame count was reached, so no screenshot was written.
    EXPECT_TRUE(s.rgb.empty());
    EXPECT_FALSE(typingReachedGame);
}

TEST_F(WindowTest, AKeyTappedBetweenTwoFramesIsNotLost) {
    // Down and up reach the window in one batch of events: the press still counts.
    const std::string scene = gunButtonScene();
    // Both events are queued within one update, so a check of which keys are held at the next
    // frame would find nothing. The press has to be noticed from the events themselves.
    auto tap = [](SDL_Keycode key, SDL_Scancode code) {
        pushKey(SDL_KEYDOWN, key, code);
        pushKey(SDL_KEYUP, key, code);
    };
    {
        SCOPED_TRACE("Enter in the console");
        int lastFrame = -1;
        FrameHook::hook = [&](int frame) {
            lastFrame = frame;
            if (frame == 1) tap(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);
            if (frame == 3) pushText("quit");
            if (frame == 5) tap(SDLK_RETURN, SDL_SCANCODE_RETURN);
        };
        Shot s = render(scene, 40);
        EXPECT_EQ(s.exitCode, 0);
        EXPECT_TRUE(engine->app().quitRequested()) << "the console's line never ran";
        EXPECT_LT(lastFrame, 20);
    }
    {
        SCOPED_TRACE("a HUD key");
        // The first part ended by asking its engine to quit, so the second needs a new one.
        restart();
        bool sawDown = false;
        FrameHook::hook = [&](int frame) {
            sawDown = sawDown || Input::get().getKeyDown("r");
            if (frame == 2) tap(SDLK_r, SDL_SCANCODE_R);
        };
        Shot s = render(scene, 8);
        EXPECT_EQ(s.exitCode, 0);
        // A key that works through the operation's name presses the button and is still seen by
        // the game, unlike a key listed in the button's own "keys".
        EXPECT_TRUE(sawDown);
        EXPECT_EQ(obj("/Counter").getComponent<ClickCounter>()->clicks, 1);
    }
}

TEST_F(WindowTest, ScreenFadeDarkensTheSceneButNotTheCanvas) {
    const std::string scene = sceneWith(R"({"name": "Box", "position": [0, 1, 3], "components": [
            {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]},
        {"name": "Hook", "components": [{"type": "FrameHook"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Corner", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]},
                {"type": "Image", "color": [0, 1, 0, 1]}]}]})");
    FrameHook::hook = [](int frame) {
        // Sent from inside the loop at frame 1 of a 4 frame run, so the fade is in effect by the
        // time the picture is taken.
        if (frame == 1) ScreenFade::get().fadeTo(1.0f, 0.0f);
    };
    Shot s = render(scene, 4);
    ASSERT_FALSE(s.rgb.empty());
    // The limit of 15 out of 765 allows for almost nothing of the scene to remain; the two points
    // cover an object and the bare background.
    EXPECT_LT(brightness(s.at(640, 360)), 15);  // the red box is gone in the dark
    EXPECT_LT(brightness(s.at(900, 100)), 15);  // and so is the sky
    EXPECT_TRUE(greenish(s.at(50, 50)));        // the canvas stays on top
}

TEST_F(WindowTest, GamePlayLevelRendersWithItsHudOverTheScene) {
    // The real scene, twice: as it is, and with its screen canvases hidden.
    auto play = [&](bool hud) {
        restart();
        std::vector<std::string> errors;
        EXPECT_TRUE(engine->loadScene("GamePlay", &errors))
            << (errors.empty() ? "" : errors.front());
        engine->frame(0.0);
        Console console(*engine);
        WindowOptions opts;
        // Each run has a picture of its own, so if the second wrote none, the first could not be
        // read in its place.
        opts.screenshot = (dir_ / (hud ? "hud.png" : "bare.png")).string();
        opts.frames = 120;
        // Switches the screen canvases off in every lateUpdate, not once, so one that appears or
        // is enabled during the run is caught as well. Canvases in world space belong to the scene
        // and stay.
        struct Hider : System {
            bool hide;
            explicit Hider(bool h) : hide(h) {}
            void lateUpdate() override {
                if (!hide) return;
                for (Canvas* c : ct::engine().findObjectsOfType<Canvas>())
                    if (!c->worldSpace) c->setEnabled(false);
            }
        };
        // Added to both runs, idle in the one with the HUD, so the two differ only in whether the
        // canvases are hidden.
        engine->addSystem(std::make_unique<Hider>(!hud));
        Shot s;
        s.exitCode = runWindowed(*engine, console, opts);
        int n = 0;
        if (unsigned char* px = stbi_load(opts.screenshot.c_str(), &s.width, &s.height, &n, 3)) {
            s.rgb.assign(px, px + static_cast<size_t>(s.width) * s.height * 3);
            stbi_image_free(px);
        }
        return s;
    };
    Shot withHud = play(true);
    Shot bare = play(false);
    EXPECT_EQ(withHud.exitCode, 0);
    // The loop below reads both pictures with one index, so their sizes must match first.
    ASSERT_EQ(withHud.rgb.size(), bare.rgb.size());
    ASSERT_FALSE(withHud.rgb.empty());
    EXPECT_FALSE(withHud.uniform());
    EXPECT_FALSE(bare.uniform());  // the scene itself is drawn, not only the panels
    size_t differ = 0;
    for (size_t i = 0; i < withHud.rgb.size(); i += 3)
        differ += withHud.rgb[i] != bare.rgb[i] || withHud.rgb[i + 1] != bare.rgb[i + 1] ||
                  withHud.rgb[i + 2] != bare.rgb[i + 2];
    // rgb.size() / 3 is the number of pixels, so at 1280 x 720 more than 9216 of them must differ.
    EXPECT_GT(differ, withHud.rgb.size() / 3 / 100);  // the HUD covers more than 1% of the screen
}

TEST_F(WindowTest, NoDisplayIsAClearFailure) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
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
    // The captured text is taken and the environment put back before the checks, so a failed check
    // cannot leave a wrong display to the tests that follow.
    const std::string err = testing::internal::GetCapturedStderr();
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(code, 0);
    // A failed start must not leave a picture that could be taken for a good one.
    EXPECT_FALSE(std::filesystem::exists(opts.screenshot));
    EXPECT_NE(err.find("croaktown:"), std::string::npos) << err;
}

TEST_F(WindowTest, PlayingWithoutADisplayStopsAtOnceButScreenshotsStillWork) {
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", ":9999", 1);
    // Counts the frames the game was given. The expected number is 0: without a display the run
    // has to stop before its first update.
    int frames = 0;
    FrameHook::hook = [&](int) {
        // This run is given no screenshot and no frame count, so the hook is what ends it if a
        // window opens after all. The test then fails on its checks instead of hanging.
        if (++frames > 5) ct::engine().quit();  // a window nobody sees must not run on
    };
    loadScene(sceneWith(R"({"name": "Hook", "components": [{"type": "FrameHook"}]})"));
    Console console(*engine);
    testing::internal::CaptureStderr();
    const int code = runWindowed(*engine, console, WindowOptions{});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_EQ(frames, 0);
    EXPECT_NE(err.find("croaktown:"), std::string::npos) << err;

    // A screenshot needs no screen: SDL may draw off screen, or say it cannot.
    restart();
    // The hook above refers to the frame counter and would ask the new engine to quit; this scene
    // has no use for it.
    FrameHook::hook = nullptr;
    Shot s = render(sceneWith(R"({"name": "Box", "position": [0, 1, 3], "components": [
        {"type": "MeshShape", "color": [0.9, 0.1, 0.1, 1]}]})"),
                    2);
    ::setenv("DISPLAY", display.c_str(), 1);
    // DISPLAY was still the unusable one during this run. Whether SDL finds a way to draw off
    // screen depends on the machine, so both outcomes are accepted, but a run that reports success
    // must have drawn the box.
    if (s.exitCode == 0) {
        ASSERT_FALSE(s.rgb.empty());
        EXPECT_TRUE(reddish(s.at(640, 360)));
    }
}

// A key a button claims as its own presses it and never reaches the game;
// any other key goes on to the game as before.
TEST_F(WindowTest, AKeyAButtonClaimsPressesItAndNeverReachesTheGame) {
    struct Case {
        // Pasted into the button as a raw JSON array, so "[]" stands for a button that claims
        // nothing.
        const char* keys;  // the button's own keys
        bool claimed;
    } cases[] = {{R"(["escape"])", true}, {"[]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        restart();
        bool sawDown = false, sawUp = false;
        FrameHook::hook = [&](int frame) {
            // Press and release are both watched: if only the press were held back, the game would
            // get a release for a key it never saw go down.
            sawDown = sawDown || Input::get().getKeyDown("escape");
            sawUp = sawUp || Input::get().getKeyUp("escape");
            if (frame == 1) pushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
            if (frame == 3) pushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        };
        const std::string scene =
            sceneWith(R"({"name": "Counter", "components": [{"type": "ClickCounter"}]},
            {"name": "Hook", "components": [{"type": "FrameHook"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Close", "components": [
                    {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                    {"type": "Button", "keys": )" +
                      std::string(c.keys) +
                      R"(, "onClick": [{"target": "/Counter", "method": "count"}]}]}]})");
        Shot s = render(scene, 6);
        EXPECT_EQ(s.exitCode, 0);
        // One side or the other gets the key, never both: claimed, it makes one click and the game
        // sees neither edge; unclaimed, there is no click and the game sees both.
        EXPECT_EQ(obj("/Counter").getComponent<ClickCounter>()->clicks, c.claimed ? 1 : 0);
        EXPECT_EQ(sawDown, !c.claimed);
        EXPECT_EQ(sawUp, !c.claimed);
    }
}

}  // namespace ct::test
