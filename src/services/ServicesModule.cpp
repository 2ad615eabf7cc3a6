#include "services/ServicesModule.h"

#include "platform/core/Reflection.h"
#include "services/OrvoAdsManager.h"

namespace ct {

void registerServices() { types().add<OrvoAdsManager>("OrvoAdsManager"); }

}  // namespace ct
