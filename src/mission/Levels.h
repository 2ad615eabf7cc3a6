#pragma once
#include "mission/LevelTable.h"

namespace ct {

class Engine;

// The level table of an engine's assets (levels.json beside the scenes),
// read on first use and kept for the engine's life. Throws LevelTableError
// when the file cannot be used; the program checks it before play.
const LevelTable& levelTable(Engine& e);
// Replaces an engine's table (fixtures with levels of their own).
void useLevelTable(Engine& e, LevelTable table);
// The definition of the level being played (GameConstants::activeLevel).
const LevelDefinition& currentLevel();

}  // namespace ct
