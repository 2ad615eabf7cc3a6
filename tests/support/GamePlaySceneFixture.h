#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameConstants.h"
#include "support/RunStateFixture.h"

namespace ct::test {

// The real GamePlay scene on screen at a chosen level, on a fresh run.
class GamePlaySceneFixture : public RunStateFixture {
protected:
    void start(int level) {
        GameConstants::activeLevel = level;
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->loadScene("GamePlay", &errors)) << (errors.empty() ? "" : errors[0]);
        engine->frame(0.0);
        engine->frame();
    }
};

}  // namespace ct::test
