#pragma once

namespace ct {

class GameObject;
class GamePlayManager;

// Where the bot goes at level 10, the free roam, to do the garbage truck's
// job as a player reads it off the screen: on foot, the truck ("T" on the
// minimap); at its wheel, the can stop the direction arrow points at.
// Null when there is nothing to go to (a stop's errand is under way, with
// the hero still in the truck but its controls off).
GameObject* truckJobGoal(const GamePlayManager& gpm, bool driving);

}  // namespace ct
