#pragma once
#include <string>
#include <vector>

namespace ct {

struct MissionAction {
    enum class Kind {
        Line,       // dialogue box with `text`
        Objective,  // objective box with `text`
        HideDialogue,
        HideObjective,
        On,             // show `object`
        Off,            // hide `object`
        AddCash,        // stored cash += `amount` (the level's reward), written (not saved)
        UnlockHero,     // hero 2 unlocked, written (not saved)
        QuestionPanel,  // the shop's question panel
        Save,           // save the preferences store
        Complete,       // LevelComplete, then back to step 1
        Fade,           // fadeIn(`seconds`)
        Delay,          // delayed call of `text` after `seconds`
    };
    Kind kind;
    std::string text;
    // On and Off: the reference field that holds the object, of the level
    // manager or else of the hub ("arrow[0]": element 0 of a list).
    std::string object;
    int amount = 0;
    float seconds = 0.0f;
};

struct MissionStep {
    std::vector<MissionAction> actions;
    // Also performs the next step in the same call.
    bool runsOn = false;
};

// The story of a level, as its definition in the level file gives it.
class MissionScript {
public:
    MissionScript() = delete;
    // Steps of a level (step n is element n - 1), or null for a level without a story.
    static const std::vector<MissionStep>* steps(int level);
    // The cash a level's last step pays.
    static int reward(int level);
};

}  // namespace ct
