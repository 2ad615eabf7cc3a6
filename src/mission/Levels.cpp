/*
 * Keeps one level table per engine, loaded from its assets on first request unless useLevelTable
 * supplied one earlier, and looks up the active level in it.
 */
#include "mission/Levels.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "state/GameConstants.h"

namespace ct {

namespace {
struct LoadedLevels {
    std::optional<LevelTable> table;
};
}  // namespace

const LevelTable& levelTable(Engine& e) {
    LoadedLevels& l = EngineLocal<LoadedLevels>::of(e);
    // If loading throws, the slot stays empty and the next call tries again.
    if (!l.table) l.table = LevelTable::load(e.config().assetsDir + "/levels.json");
    return *l.table;
}

void useLevelTable(Engine& e, LevelTable table) {
    EngineLocal<LoadedLevels>::of(e).table = std::move(table);
}

const LevelDefinition& currentLevel() {
    return levelTable(engine()).at(GameConstants::activeLevel);
}

}  // namespace ct
