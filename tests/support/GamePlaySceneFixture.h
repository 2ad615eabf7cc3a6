#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameConstants.h"
#include "state/RunStateFixture.h"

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
    // Every error line logged so far, one per line.
    std::string errors() {
        std::string all;
        for (auto& l : engine->log().lines())
            if (l.level == LogLine::Level::Error) all += l.text + "\n";
        return all;
    }
};

}  // namespace ct::test
