/*
 * Adds four types to the registry that types() returns, each under a string equal to its class
 * name, when registerStandInPackages() is called.
 */
#include "platform/packages/StandInTypes.h"

#include "platform/core/Reflection.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"

namespace ct {

void registerStandInPackages() {
    types().add<SplineFollower>("SplineFollower");
    types().add<AutoMover>("AutoMover");
    types().add<CarController>("CarController");
    types().add<CarCamera>("CarCamera");
}

}  // namespace ct
