#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

class TruckJobTest : public GamePlayFixture {};

// At level 10 the bot takes the truck, drives it to both stops and so
// completes the level through the player's inputs alone.
TEST_F(TruckJobTest, TheBotDoesBothErrandsOfTheFreeRoam) {
    engine->prefs().setInt(GC::unlockedLevels, 10);
    start(10);
    std::vector<std::string> said;
    LevelBot bot([&](const std::string& line) { said.push_back(line); });
    LevelBot::Outcome outcome = LevelBot::Outcome::Playing;
    for (int frame = 0; frame < 60 * 200 && outcome == LevelBot::Outcome::Playing; ++frame) {
        engine->frame();
        outcome = bot.step();
    }
    bot.release();
    std::string transcript;
    for (auto& l : said) transcript += l + "\n";
    ASSERT_EQ(outcome, LevelBot::Outcome::Complete) << transcript;
    EXPECT_NE(transcript.find("drives to Stop1"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("drives to Stop2"), std::string::npos) << transcript;
    EXPECT_EQ(pref(GC::unlockedLevels), 11);
}

}  // namespace
}  // namespace ct::test
