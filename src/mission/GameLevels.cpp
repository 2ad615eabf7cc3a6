#include "mission/GameLevels.h"

#include "mission/Levels.h"
#include "platform/core/Engine.h"

namespace ct {

int gameLevels() {
    if (!Engine::exists()) return 0;
    try {
        return levelTable(Engine::current()).last();
    } catch (const LevelTableError&) {
        // Said at program start; a console on assets without levels takes any number.
        return 0;
    }
}

}  // namespace ct
