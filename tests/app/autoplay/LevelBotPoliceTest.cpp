#include <gtest/gtest.h>

#include "app/autoplay/LevelBotFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

class LevelBotPoliceTest : public LevelBotFixture {
protected:
    // The level with `civilians` passers-by already down, so the stars are lit from the start.
    void beginWanted(int level, int civilians, int stars) {
        begin(level);
        GC::civilianDeadCount = civilians;
        gpm().handleStars();
        ASSERT_EQ(starsLit(), stars);
    }
};

TEST_F(LevelBotPoliceTest, WithTimeToSpareTheBotLosesThePoliceInACoolDownGarage) {
    ASSERT_NO_FATAL_FAILURE(beginWanted(5, 5, 2));
    play(120, [&] { return said("back to the job"); });
    EXPECT_TRUE(said("2 stars: heads for the cool-down garage"));
    EXPECT_TRUE(said("the stars are out: back to the job"));
    EXPECT_EQ(starsLit(), 0);
    // And on with the level: the meeting comes next.
    play(90, [&] { return said("Robert:"); });
    EXPECT_TRUE(said("Robert:"));
}

TEST_F(LevelBotPoliceTest, ShortOfTimeTheBotKeepsToTheJobWithTheStarsLit) {
    ASSERT_NO_FATAL_FAILURE(beginWanted(2, 2, 1));  // 150 s for a car across town: no detour
    play(40, [&] { return said("Roode:"); });
    EXPECT_TRUE(said("1 star: no time for the cool-down garage"));
    EXPECT_FALSE(said("heads for the cool-down garage"));
    EXPECT_TRUE(said("Roode:"));
    EXPECT_EQ(starsLit(), 1);
}

}  // namespace
}  // namespace ct::test
