#include <gtest/gtest.h>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class GamePlaySceneTest : public test::GamePlaySceneFixture {};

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
