#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ct {

// The bot's choices in a fight, apart from the scene so they can be read
// and tested on their own: whom to fight first and with what in hand.
struct FightPlan {
    // What the hero can hold, in the order the weapon button cycles them.
    enum class Arm { Handgun, Smg, Shotgun, Rifle, Fists };

    struct Foe {
        float distance = 0;    // metres from the hero
        bool unarmed = false;  // a target who cannot fight back
        bool mission = false;  // one of the level's people, not a passing officer
    };

    // Index of the foe to fight now, -1 for none: an unarmed mission target
    // first (a level that counts the guards may end unpaid once they are down
    // and the target still stands), then the level's other people, then
    // officers of a pursuit; the nearest of a kind.
    static int pick(const std::vector<Foe>& foes);

    // Fists for a lone foe in reach; a shotgun close up, the SMG in the middle
    // distance or against a group, the rifle further out. A gun without
    // bullets is passed over for the next best; the handgun is the last gun.
    // `loaded[i]` says whether gun i (Handgun, Smg, Shotgun, Rifle) can fire.
    // Sent to beat people up, he walks up to a lone foe close by with his fists.
    static Arm armFor(float distance, int foesNear, const bool loaded[4], bool beatUp = false);

    static const char* name(Arm arm);

    // A grenade's blast hurts officers only: where to throw one at a group
    // of at least two officers standing together, `hero` and `officers` seen
    // from above. False when no group is there; `distance` is the group's
    // middle from the hero, so the bot can close in before it throws.
    struct Throw {
        glm::vec2 at{0.0f};
        float distance = 0;
        int caught = 0;
    };
    static bool groupFor(glm::vec2 hero, const std::vector<glm::vec2>& officers, Throw& out);
    // The distances a throw lands and rolls to, and where a group is worth
    // walking up to for one.
    static constexpr float kThrowNear = 8.0f, kThrowFar = 14.0f, kWorthClosing = 26.0f;
};

}  // namespace ct
