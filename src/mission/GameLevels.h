#pragma once

namespace ct {

// How many levels the game has: as many as the level file defines (the gameplay
// scene holds their objects; a level it lacks is an error line when it starts).
// 0 when the file cannot be read. Level numbers run from 1 to this.
int gameLevels();

}  // namespace ct
