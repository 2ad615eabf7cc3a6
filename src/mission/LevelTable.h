#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mission/MissionScript.h"

namespace ct {

// How a level opens when the gameplay scene starts.
enum class LevelStart {
    Cutscene,   // HUD and minimap hidden, the script's first step at once; the hero stays put
    Objective,  // the first objective box, the hero at his starting point
    Place,      // only the hero at his starting point
};

// What the per-frame kill count does once it reaches `count`.
struct KillRule {
    enum class Then { None, GameControl, LevelComplete };
    Then then = Then::None;
    int count = 0;
    // Mission object whose guarded sites must all have fired first (empty: none).
    std::string unlessOpen;
};

// What the level's "Start" site does when its countdown fills.
enum class StartSite { None, Complete, DumpTruck, DumpGravel };
// What a finished garbage-truck errand leads to.
enum class TruckErrand { None, Complete, TwoErrands };
// How the scripted runners answer the alert: set off (Waiting), or already on
// their way and only hurried (OnTheirWay), or both (StartFast).
enum class Runners { Waiting, OnTheirWay, StartFast };
// What the autoplay bot goes after.
enum class BotPlan { Story, TruckJob };

// Everything that makes one level: read from assets/levels.json.
struct LevelDefinition {
    int number = 0;
    bool defined = false;  // false: a number the file leaves out, set up as a bare level
    std::string name;      // caption on the level choice
    int menuPage = 0;      // page of the level choice that offers it
    float timeLimit = 300.0f;
    LevelStart start = LevelStart::Place;
    std::string objective;  // the first objective box (start Objective)
    bool camera = false;    // switch on the on-foot camera at start
    bool nextLevel = true;  // the complete panel offers the next level
    KillRule kills;
    bool officersCount = false;  // officers' deaths count as the level's kills
    StartSite startSite = StartSite::None;
    bool finishSite = false;  // "Finish" sites complete the level
    bool endSite = false;     // "End" sites complete the level
    TruckErrand truck = TruckErrand::None;
    Runners runners = Runners::Waiting;
    BotPlan bot = BotPlan::Story;
    int reward = 0;  // cash of the "reward" step
    std::vector<MissionStep> steps;
};

// A level file that cannot be used: the message names file, level and field.
class LevelTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelTable {
public:
    // Reads and checks a level file; throws LevelTableError.
    static LevelTable load(const std::string& path);
    // The same from text already read; `file` names it in errors.
    static LevelTable parse(const std::string& text, const std::string& file);

    // The definition of level `n`. A number the file leaves out gets a bare
    // level: the hero placed, 300 s, nothing else.
    const LevelDefinition& at(int n) const;
    // The defined levels, in order of number.
    const std::vector<LevelDefinition>& defined() const { return defined_; }
    // The highest defined level (0 when none is).
    int last() const { return defined_.empty() ? 0 : defined_.back().number; }

private:
    std::vector<LevelDefinition> defined_;
    // Bare levels made on demand; a map keeps references stable.
    std::shared_ptr<std::map<int, LevelDefinition>> bare_ =
        std::make_shared<std::map<int, LevelDefinition>>();
};

}  // namespace ct
