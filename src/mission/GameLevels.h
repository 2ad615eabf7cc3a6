#pragma once

namespace ct {

// How many levels the game has: as many as the gameplay scene's LevelManager lists. The loaded
// scene's own list when it is on screen, else its scene file's (read again only once the file
// changes); 0 when neither can be read. Level numbers run from 1 to this.
int gameLevels();

}  // namespace ct
