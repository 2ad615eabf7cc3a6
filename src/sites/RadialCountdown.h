#pragma once

namespace ct {

class GamePlayManager;

// One physics step of the hub's countdown ring that the sites share: it
// shows and fills by a tenth of the step time (10 s from empty to full)
// while `radialBarCheck` is clear. True on the step it is found full, after
// marking `radialBarCheck`, hiding the ring and emptying it.
bool fillRadialBar(GamePlayManager& gpm, bool& radialBarCheck);

}  // namespace ct
