#pragma once
#include <string>

namespace ct {

class GameObject;
class GamePlayManager;

// An object the story switches, by the name a level file gives it: a
// reference field of the level manager or else of the hub ("arrow[0]":
// element 0 of a list), or a scene path ("/Levels/Level11/Target") for
// objects only one level has. Throws MissingReference when it is not set.
GameObject& missionObject(GamePlayManager& g, const std::string& name);

}  // namespace ct
