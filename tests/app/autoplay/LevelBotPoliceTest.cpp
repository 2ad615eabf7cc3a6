#include <gtest/gtest.h>

#include "app/autoplay/LevelBotFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;
using LevelBotPoliceTest = LevelBotFixture;

// Five passers-by down before the level starts: two stars and police on the way.
TEST_F(LevelBotPoliceTest, WithTimeToSpareTheBotLosesThePoliceInACoolDownGarage) {
    begin(5);
    GC::civilianDeadCount = 5;
    gpm().handleStars();
    ASSERT_EQ(starsLit(), 2);
    play(120, [&] { return said("back to the job"); });
    EXPECT_TRUE(said("2 stars: heads for the cool-down garage"));
    EXPECT_TRUE(said("the stars are out: back to the job"));
    EXPECT_EQ(starsLit(), 0);
    // And on with the level: the meeting comes next.
    play(90, [&] { return said("Robert:"); });
    EXPECT_TRUE(said("Robert:"));
}

TEST_F(LevelBotPoliceTest, ShortOfTimeTheBotKeepsToTheJobWithTheStarsLit) {
    begin(2);  // 150 s for a car across town: no detour
    GC::civilianDeadCount = 2;
    gpm().handleStars();
    ASSERT_EQ(starsLit(), 1);
    play(40, [&] { return said("Roode:"); });
    EXPECT_TRUE(said("1 star: no time for the cool-down garage"));
    EXPECT_FALSE(said("heads for the cool-down garage"));
    EXPECT_TRUE(said("Roode:"));
    EXPECT_EQ(starsLit(), 1);
}

}  // namespace
}  // namespace ct::test
