/*
 * Adds five site components to the type registry, each under its class name as a string; another
 * site script needs its own line here.
 */
#include "sites/SitesModule.h"

#include "platform/core/Reflection.h"
#include "sites/ChainBreak.h"
#include "sites/CoolDown.h"
#include "sites/DestinationPoint.h"
#include "sites/GarbageTruck.h"
#include "sites/Obstacles.h"

namespace ct {

void registerSites() {
    types().add<DestinationPoint>("DestinationPoint");
    types().add<CoolDown>("CoolDown");
    types().add<Obstacles>("Obstacles");
    types().add<ChainBreak>("ChainBreak");
    types().add<GarbageTruck>("GarbageTruck");
}

}  // namespace ct
