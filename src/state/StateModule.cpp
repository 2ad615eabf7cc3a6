/*
 * Lists the run-wide globals with the console under their own names and sets the stored ranges of
 * the cash and ammunition records.
 */
#include "state/StateModule.h"

#include "platform/console/Globals.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

void registerState() {
    Globals& g = globals();
#define CROAKTOWN_EXPOSE_GLOBAL(type, name, start, resetAtGameplayStart) \
    g.add(#name, &GameConstants::name);
    CROAKTOWN_RUN_GLOBALS(CROAKTOWN_EXPOSE_GLOBAL)
#undef CROAKTOWN_EXPOSE_GLOBAL
    using GC = GameConstants;
    // The upper bound sits in a lambda, so it is read when asked for.
    Prefs::setRange(GC::currency, [] { return std::pair<int, int>(0, GC::maxCurrency); });
    for (const std::string* ammo : {&GC::pistol, &GC::smg, &GC::shotgun, &GC::rifle, &GC::pistol2,
                                    &GC::smg2, &GC::shotgun2, &GC::rifle2})
        Prefs::setRange(*ammo, [] { return std::pair<int, int>(0, GC::maxAmmo); });
}

}  // namespace ct
