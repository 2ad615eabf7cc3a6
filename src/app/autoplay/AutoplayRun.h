#pragma once
#include <iosfwd>
#include <memory>

#include "app/autoplay/FrontDoor.h"

#include "app/autoplay/LevelRange.h"

namespace ct {

class Engine;

// Plays a range of levels from the level choice on, one after another, with
// a LevelBot, and prints what happens: the game time, every dialogue line
// and objective, rewards and each level's end. A level that is not complete
// within twice its time limit ends the run with a failure.
class AutoplayRun {
public:
    AutoplayRun(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
    // The process exit code: 0 when every level was completed. With
    // `fromIntro` the bot starts at the intro and reaches every level through
    // the menu and the level choice, returning there after each level.
    int run(LevelRange levels, bool fromIntro = false);

private:
    enum class Try { Complete, Failed, OutOfTime, Lost };
    bool playLevel(int level);
    // One go at the level in the gameplay scene on screen.
    Try playOnce(int level, double start);
    bool enterLevel(int level);
    FrontDoor& door(double start);
    void print(double levelStart, const std::string& line);

    Engine& engine_;
    std::ostream& out_;
    std::unique_ptr<FrontDoor> door_;  // set when the bot comes in through the intro
};

}  // namespace ct
