#include "platform/packages/StandInTypes.h"

#include "platform/core/Reflection.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/SplineFollower.h"

namespace ct {

void registerStandInPackages() {
    types().add<SplineFollower>("SplineFollower");
    types().add<AutoMover>("AutoMover");
}

}  // namespace ct
