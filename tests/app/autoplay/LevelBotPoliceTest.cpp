#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

class LevelBotPoliceTest : public GamePlaySceneFixture {
protected:
    int starsLit() {
        int n = 0;
        for (auto& s : engine->findObjectOfType<GamePlayManager>()->stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    bool said(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Plays until `done` holds or `seconds` of game time have passed.
    template <class Done>
    void play(LevelBot& bot, double seconds, Done done) {
        const double until = engine->time() + seconds;
        while (engine->time() < until && !done()) {
            engine->frame();
            bot.step();
        }
    }
    std::vector<std::string> lines;
};

// Five passers-by down before the level starts: two stars and police on the way.
TEST_F(LevelBotPoliceTest, WithTimeToSpareTheBotLosesThePoliceInACoolDownGarage) {
    start(5);
    GC::civilianDeadCount = 5;
    engine->findObjectOfType<GamePlayManager>()->handleStars();
    ASSERT_EQ(starsLit(), 2);
    LevelBot bot([this](const std::string& l) { lines.push_back(l); });
    play(bot, 120, [&] { return said("back to the job"); });
    EXPECT_TRUE(said("2 stars: heads for the cool-down garage"));
    EXPECT_TRUE(said("the stars are out: back to the job"));
    EXPECT_EQ(starsLit(), 0);
    // And on with the level: the meeting comes next.
    play(bot, 90, [&] { return said("Robert:"); });
    EXPECT_TRUE(said("Robert:"));
}

TEST_F(LevelBotPoliceTest, ShortOfTimeTheBotKeepsToTheJobWithTheStarsLit) {
    start(2);  // 150 s for a car across town: no detour
    GC::civilianDeadCount = 2;
    engine->findObjectOfType<GamePlayManager>()->handleStars();
    ASSERT_EQ(starsLit(), 1);
    LevelBot bot([this](const std::string& l) { lines.push_back(l); });
    play(bot, 40, [&] { return said("Roode:"); });
    EXPECT_TRUE(said("1 star: no time for the cool-down garage"));
    EXPECT_FALSE(said("heads for the cool-down garage"));
    EXPECT_TRUE(said("Roode:"));
    EXPECT_EQ(starsLit(), 1);
}

}  // namespace
}  // namespace ct::test
