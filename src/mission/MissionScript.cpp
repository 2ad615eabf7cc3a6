/*
 * Answers a level's steps and reward from the engine's level table, with null for a level without
 * steps.
 */
#include "mission/MissionScript.h"

#include "mission/Levels.h"
#include "platform/core/Engine.h"

namespace ct {

const std::vector<MissionStep>* MissionScript::steps(int level) {
    const LevelDefinition& d = levelTable(engine()).at(level);
    return d.steps.empty() ? nullptr : &d.steps;
}

int MissionScript::reward(int level) { return levelTable(engine()).at(level).reward; }

}  // namespace ct
