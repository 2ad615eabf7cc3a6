#pragma once
#include <functional>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Reflection.h"

namespace ct {

class Button;
class Engine;

// Walks the front end as a player does: sits through the intro, accepts the
// privacy question, and reaches a level through the main menu and the level
// choice, each step a press on a button a touch could reach. After a level
// it takes the complete panel's way back to the level choice.
class FrontDoor {
public:
    using Say = std::function<void(const std::string&)>;
    FrontDoor(Engine& engine, Say say) : engine_(engine), say_(std::move(say)) {}

    // From program start to the main menu; false when it never came.
    bool throughTheIntro();
    // From the main menu or the level choice into the gameplay scene at `level`.
    bool openLevel(int level);
    // From a level's complete panel back to the level choice.
    bool backToTheLevels();
    // Out of a level that went wrong: the fail panel's way to the level
    // choice, or, with no panel up, through the pause panel to the main menu.
    bool leaveTheLevel();

private:
    // Accepts the privacy question when it is up.
    bool consent();
    // The reachable button whose press calls `method` (with `arg`, unless null).
    Button* find(const std::string& method, const Json& arg = nullptr) const;
    bool press(const std::string& method, const Json& arg = nullptr, const std::string& what = "");
    // Runs frames until the scene on screen is `name`, at most `seconds` of frames.
    bool reach(const std::string& name, double seconds);

    Engine& engine_;
    Say say_;
};

}  // namespace ct
