#include "sites/SitesModule.h"

#include "platform/core/Reflection.h"
#include "sites/DestinationPoint.h"

namespace ct {

void registerSites() { types().add<DestinationPoint>("DestinationPoint"); }

}  // namespace ct
