#include <filesystem>

#include "frontend/FrontendFixture.h"
#include "platform/ui/ScreenFade.h"

namespace ct {
namespace {

using GC = GameConstants;

class IntroTest : public test::FrontendFixture {};

TEST_F(IntroTest, FirstLaunchPlaysTheTimetableAndEndsInTheMainMenu) {
    show("Intro");
    const double start = engine->time();
    EXPECT_EQ(pref(GC::entryCheck), 1) << "marked as shown at once";
    EXPECT_TRUE(on("/FirstShot"));
    EXPECT_FALSE(on("/SecondShot"));

    double secondAt = -1, menuAt = -1;
    float fadeWhenSwapped = -1;
    std::vector<std::pair<std::string, double>> sounds;
    size_t seen = 0;
    while (engine->time() - start < 30 && menuAt < 0) {
        engine->frame();
        const auto& ev = AudioSystem::of(*engine).events();
        for (; seen < ev.size(); ++seen)
            if (ev[seen].kind == AudioSystem::Event::Kind::Play &&
                ev[seen].source.rfind("/Sounds/", 0) == 0)
                sounds.push_back({ev[seen].clip, ev[seen].time - start});
        if (engine->sceneName() == "MainMenu") {
            menuAt = engine->time() - start;
        } else if (secondAt < 0 && on("/SecondShot")) {
            secondAt = engine->time() - start;
            fadeWhenSwapped = ScreenFade::get().amount();
            EXPECT_FALSE(on("/FirstShot"));
        }
    }
    // The three effects at 0, 1 and 2 s (the first one with the scene's first frame).
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].first, "thunder.wav");
    EXPECT_EQ(sounds[1].first, "potion_bubble.wav");
    EXPECT_NEAR(sounds[1].second, 1.0, 0.05);
    EXPECT_EQ(sounds[2].first, "transform_whoosh.wav");
    EXPECT_NEAR(sounds[2].second, 2.0, 0.05);
    // The shots change under the cover: the fade began at 7 s and clears from 9 s.
    EXPECT_NEAR(secondAt, 8.2, 0.05);
    EXPECT_GT(fadeWhenSwapped, 0.7f);
    EXPECT_NEAR(menuAt, 24.4, 0.1);
    EXPECT_EQ(errors(), "");
}

TEST_F(IntroTest, TouchesAndTheBackKeyDoNotSkipIt) {
    show("Intro");
    for (int i = 0; i < 5; ++i) {
        key("escape");
        Input::get().pointerDown(0, 0, {640, 360});
        engine->frame();
        Input::get().pointerUp(0, {640, 360});
        engine->frame();
    }
    engine->runSeconds(5);
    EXPECT_EQ(engine->sceneName(), "Intro");
    EXPECT_TRUE(on("/FirstShot"));
}

TEST_F(IntroTest, LaterLaunchGoesStraightToTheMainMenuBehindTheLoadingScreen) {
    engine->prefs().setInt(GC::entryCheck, 1);
    ASSERT_TRUE(engine->loadScene("Intro"));
    engine->frame();
    // The intro is on screen for one frame, covered by its loading screen.
    EXPECT_EQ(engine->sceneName(), "Intro");
    EXPECT_TRUE(on("/IntroCanvas/Loading"));
    EXPECT_TRUE(reach("MainMenu", 0.1));
    EXPECT_EQ(plays("/Sounds/Thunder"), 0) << "no intro sound under the loading screen";
}

// The flag is saved with the store, not at once: a first run that ends
// without saving sees the intro again; one that quits normally never does.
TEST_F(IntroTest, TheShownMarkLastsOnlyOnceTheStoreIsSaved) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "ct-intro-test";
    fs::remove_all(dir);
    auto launch = [&](bool quitNormally) {
        engine.reset();
        config.dataDir = dir.string();
        engine = std::make_unique<Engine>(config);
        EXPECT_TRUE(engine->loadScene("Intro"));
        engine->runFrames(3);
        std::string on = engine->sceneName();
        if (quitNormally) engine->quit();
        return on;
    };
    EXPECT_EQ(launch(false), "Intro");
    EXPECT_EQ(launch(true), "Intro") << "the first run was killed before the store saved";
    EXPECT_EQ(launch(true), "MainMenu");
    engine.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ct
