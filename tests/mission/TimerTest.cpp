/*
 * Checks a level's countdown: its limit, the m:ss text it shows and the moment it fails the level.
 * The tests write timeLeft or run frames, then read the text, the fail panel and the stop flag.
 * Those that need the clock to count go through play(), while start() alone leaves the first box
 * up.
 */
#include <gtest/gtest.h>

#include "mission/GamePlayFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class TimerTest : public test::GamePlayFixture {
protected:
    // The level with its first box confirmed: the clock is counting.
    void play(int level) {
        // Set before start(), because a first play lays the controls page over the box, and that
        // page holds the clock even after gameControl().
        engine->prefs().setInt(GC::tutorial, 1);
        start(level);
        gpm().gameControl();
    }
};

TEST_F(TimerTest, LimitsPerLevel) {
    // Levels 0 and 11 lie outside 1 to 10 and fall back to 300 seconds.
    const std::pair<int, float> cases[] = {{1, 360}, {2, 150},  {3, 180}, {4, 240},
                                           {5, 390}, {6, 360},  {7, 390}, {8, 600},
                                           {9, 360}, {10, 500}, {0, 300}, {11, 300}};
    for (auto [level, limit] : cases) EXPECT_EQ(Timer::limitFor(level), limit) << level;
}

TEST_F(TimerTest, DisplayReadsMinutesAndRoundedSeconds) {
    start(2);
    EXPECT_EQ(timer().text->text, "2:30");
    // timeLeft before the frame, what the frame shows after taking 1/60 s off.
    const std::pair<float, const char*> cases[] = {
        {125.7f + 1 / 60.0f, "2:06"}, {119.6f + 1 / 60.0f, "1:59"}, {59.6f + 1 / 60.0f, "0:59"},
        {60.3f + 1 / 60.0f, "1:00"},  {9.5f + 1 / 60.0f, "0:10"},   {1.6f + 1 / 60.0f, "0:02"},
    };
    // Seconds are rounded but stop at 59: 59.6 shows 0:59, not 0:60 or 1:00, while 9.5 becomes
    // 0:10.
    for (auto [left, shown] : cases) {
        timer().timeLeft = left;
        engine->frame();
        EXPECT_EQ(timer().text->text, shown) << left;
    }
    EXPECT_FALSE(on(kFailPanel));
}

TEST_F(TimerTest, DisplayWrittenOverReadsTheTimeAgainNextFrame) {
    start(2);
    timer().timeLeft = 100.2f;
    engine->frame();
    EXPECT_EQ(timer().text->text, "1:40");
    timer().text->text = "";
    engine->frame();  // the same second still
    EXPECT_EQ(timer().text->text, "1:40");
}

TEST_F(TimerTest, LevelTwoFailsWithOneSecondLeft) {
    play(2);
    // 150 - 148.5 leaves 1.5 s, still above the one-second limit. The next second crosses it, so
    // the level fails near 1.0 and not at zero.
    engine->runSeconds(148.5);
    EXPECT_FALSE(on(kFailPanel));
    engine->runSeconds(1.0);
    EXPECT_TRUE(on(kFailPanel));
    EXPECT_GT(timer().timeLeft, 0.9f);
    EXPECT_LE(timer().timeLeft, 1.0f);
    EXPECT_EQ(timer().text->text, "0:01");
    // Game over stops the clock, so the last second never runs out.
    engine->runSeconds(5.0);
    EXPECT_GT(timer().timeLeft, 0.9f);
    EXPECT_FALSE(timer().stop);
    EXPECT_EQ(errors(), "");
}

TEST_F(TimerTest, TimeTakenOffFromOutsideFailsOnTheNextFrame) {
    start(3);
    // Leaves 0.5 s, under the one-second limit, but the check waits for the next frame.
    timer().timeLeft -= timer().timeLeft - 0.5f;
    EXPECT_FALSE(on(kFailPanel));
    engine->frame();
    EXPECT_TRUE(on(kFailPanel));
}

TEST_F(TimerTest, StartingAtZeroStopsShowsZeroAndFailsAtOnce) {
    play(4);
    engine->frame();  // a frame of 1/60 s, taken off at once
    timer().startTimer(0.0f);
    EXPECT_TRUE(timer().stop);
    EXPECT_EQ(timer().text->text, "0:00");
    EXPECT_EQ(timer().minutes, 0.0f);
    EXPECT_TRUE(on(kFailPanel));
}

TEST_F(TimerTest, StandsStillAtTimeScaleZero) {
    play(5);
    engine->runSeconds(1.0);
    const float left = timer().timeLeft;
    engine->setTimeScale(0.0f);
    engine->runSeconds(10.0);
    EXPECT_EQ(timer().timeLeft, left);
    engine->setTimeScale(1.0f);
    engine->runSeconds(1.0);
    EXPECT_NEAR(timer().timeLeft, left - 1.0f, 0.02f);
}

TEST_F(TimerTest, RefreshRoutineRewritesTheDisplay) {
    start(2);
    timer().text->text = "scribbled";
    engine->runSeconds(0.25);
    // Index 1 fits a one-digit minute, so the check holds whichever second is showing.
    EXPECT_EQ(timer().text->text.find(':'), 1u);
}

}  // namespace
}  // namespace ct
