/*
 * Drives the screen fade overlay through engine frames and checks the cover amount part way, at
 * the end and afterwards. The overlay is one shared object reached through ScreenFade::get(), so
 * its state carries over from step to step within a test. A test sets a target and a duration,
 * runs frames, then reads amount().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ScreenFade.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class ScreenFadeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine->emptyScene();
    }
    ScreenFade& fade() { return ScreenFade::get(); }
    void runFor(double seconds) {
        // Rounds instead of truncating, so a product just under a whole number does not lose a
        // frame: 0.75 s gives 45 frames at 60 per second.
        engine->runFrames(static_cast<int>(std::lround(seconds * 60.0)));
    }
};

TEST_F(ScreenFadeTest, CoversOverItsTimeThenClears) {
    EXPECT_FALSE(fade().present());
    fade().add();
    fade().fadeTo(1.0f, 1.5f);
    runFor(0.75);
    EXPECT_NEAR(fade().amount(), 0.5f, 1e-3);
    EXPECT_TRUE(fade().fading());
    runFor(0.75);
    EXPECT_NEAR(fade().amount(), 1.0f, 1e-4);
    EXPECT_FALSE(fade().fading());
    runFor(1.0);
    EXPECT_FLOAT_EQ(fade().amount(), 1.0f) << "stays covered until told";
    fade().add();  // a second add keeps the overlay as it is
    EXPECT_FLOAT_EQ(fade().amount(), 1.0f);
    fade().fadeTo(0.0f, 0.8f);
    runFor(0.4);
    EXPECT_NEAR(fade().amount(), 0.5f, 1e-3);
    runFor(0.4);
    EXPECT_NEAR(fade().amount(), 0.0f, 1e-4);
}

TEST_F(ScreenFadeTest, ARetargetStartsFromWhereTheOverlayStands) {
    fade().fadeTo(1.0f, 1.0f);
    runFor(0.5);
    // The new fade starts at about 0.5, so half of its second leaves 0.25; a restart from full
    // cover would leave 0.5.
    fade().fadeTo(0.0f, 1.0f);
    runFor(0.5);
    EXPECT_NEAR(fade().amount(), 0.25f, 1e-3);
}

TEST_F(ScreenFadeTest, AtTimeScaleZeroOnlyARealTimeFadeMoves) {
    struct Case {
        FadeTime clock;
        float expected;
    };
    for (const Case c : {Case{FadeTime::Scaled, 0.0f}, Case{FadeTime::Unscaled, 1.0f}}) {
        SCOPED_TRACE(c.clock == FadeTime::Scaled ? "scaled" : "unscaled");
        // Drops the first case's overlay, so the unscaled fade starts from no cover.
        fade().remove();
        engine->setTimeScale(0.0f);
        fade().fadeTo(1.0f, 1.0f, c.clock);
        runFor(2.0);
        EXPECT_NEAR(fade().amount(), c.expected, 1e-4);
        engine->setTimeScale(1.0f);
    }
}

TEST_F(ScreenFadeTest, ZeroSecondsJumpsAndASceneLoadTakesTheOverlayAway) {
    fade().fadeTo(0.7f, 0.0f);
    EXPECT_FLOAT_EQ(fade().amount(), 0.7f);
    fade().fadeTo(1.0f, 1.0f);
    loadScene(R"({"objects": []})", "Next");
    EXPECT_FALSE(fade().present());
    EXPECT_FLOAT_EQ(fade().amount(), 0.0f);
    runFor(1.0);
    EXPECT_FLOAT_EQ(fade().amount(), 0.0f);
}

}  // namespace
}  // namespace ct
