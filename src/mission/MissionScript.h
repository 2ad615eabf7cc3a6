#pragma once
#include <string>
#include <vector>

namespace ct {

// What the mission script switches on and off: objects of the level manager
// and of the hub.
enum class MissionObject {
    mainCam,
    mainCanvas,
    arrow0,
    vinniePoint,
    donaldPoint,
    alphonsePoint,
    vinnieGarage,
    level1Phone,
    level1Car,
    level1CSCam,
    level1FrogCSCam,
    level1CSHero,
    level1CSFrog,
    level2SUV,
    level3Car,
    level4Obj,
    level5Obj,
    level6Obj,
    level7Obj,
    level8Obj,
    level9Obj,
};

struct MissionAction {
    enum class Kind {
        Line,           // dialogue box with `text`
        Objective,      // objective box with `text`
        HideDialogue,
        HideObjective,
        On,             // show `object`
        Off,            // hide `object`
        AddCash,        // stored cash += `amount`, written (not saved)
        UnlockHero,     // hero 2 unlocked, written (not saved)
        QuestionPanel,  // the shop's question panel
        Save,           // save the preferences store
        Complete,       // LevelComplete, then back to step 1
        Fade,           // fadeIn(`seconds`)
        Delay,          // delayed call of `text` after `seconds`
    };
    Kind kind;
    std::string text;
    MissionObject object = MissionObject::mainCam;
    int amount = 0;
    float seconds = 0.0f;
};

struct MissionStep {
    std::vector<MissionAction> actions;
    // Also performs the next step in the same call.
    bool runsOn = false;
};

// The story of the nine levels, one table of steps per level.
class MissionScript {
public:
    MissionScript() = delete;
    // Steps of a level (step n is element n - 1), or null for a level without a story.
    static const std::vector<MissionStep>* steps(int level);
    // The cash a level's last step pays.
    static int reward(int level);
    static const char* objectName(MissionObject o);
};

}  // namespace ct
