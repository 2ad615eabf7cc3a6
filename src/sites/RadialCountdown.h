#pragma once
#include <cstdint>
#include <limits>

namespace ct {

class GamePlayManager;

// Lets a site count the player once per physics step: a driven car brings
// its body and its trigger box, and each reports its own stay or contact.
class OncePerStep {
public:
    // True the first time it is asked in a physics step.
    bool first();

private:
    uint64_t step_ = std::numeric_limits<uint64_t>::max();
};

// One physics step of the hub's countdown ring that the sites share: it
// shows and fills by a tenth of the step time (10 s from empty to full)
// while `radialBarCheck` is clear, at most once a step for the site that
// owns `counted`. True on the step it is found full, after marking
// `radialBarCheck`, hiding the ring and emptying it.
bool fillRadialBar(GamePlayManager& gpm, bool& radialBarCheck, OncePerStep& counted);

}  // namespace ct
