#include "state/StateModule.h"

#include "platform/console/Globals.h"
#include "state/GameConstants.h"

namespace ct {

void registerState() {
    Globals& g = globals();
#define CROAKTOWN_EXPOSE_GLOBAL(type, name, start, resetAtGameplayStart) \
    g.add(#name, &GameConstants::name);
    CROAKTOWN_RUN_GLOBALS(CROAKTOWN_EXPOSE_GLOBAL)
#undef CROAKTOWN_EXPOSE_GLOBAL
    g.setRange("activeLevel", 1, GameConstants::lastLevel);
}

}  // namespace ct
