#include <gtest/gtest.h>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "state/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class GamePlaySceneTest : public test::RunStateFixture {
protected:
    void start(int level) {
        GC::activeLevel = level;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->loadScene("GamePlay", &errors)) << (errors.empty() ? "" : errors[0]);
        engine->frame(0.0);
        engine->frame();
    }
    std::string errors() {
        std::string all;
        for (auto& l : engine->log().lines())
            if (l.level == LogLine::Level::Error) all += l.text + "\n";
        return all;
    }
};

TEST_F(GamePlaySceneTest, EveryLevelStartsWithoutAnErrorLine) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        start(level);
        engine->runFrames(5);
        EXPECT_EQ(errors(), "");
        engine->log().clear();
    }
}

}  // namespace
}  // namespace ct
