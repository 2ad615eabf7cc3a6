/*
 * Enters the traffic, walker, police and ride scripts in the type registry. Each class is paired
 * with a string of its own, which has to be edited separately if the class is renamed.
 */
#include "city/CityModule.h"

#include "city/CreateAI.h"
#include "city/HijackTraffic.h"
#include "city/MyWayPoint.h"
#include "city/PlayerDetect.h"
#include "city/PoliceCar.h"
#include "city/RideOffer.h"
#include "city/StraightTraffic.h"
#include "city/Traffic.h"

namespace ct {

void registerCity() {
    types().add<Traffic>("Traffic");
    types().add<HijackTraffic>("HijackTraffic");
    types().add<StraightTraffic>("StraightTraffic");
    types().add<MyWayPoint>("MyWayPoint");
    types().add<PlayerDetect>("PlayerDetect");
    types().add<CreateAI>("CreateAI");
    types().add<PoliceCar>("PoliceCar");
    types().add<RideOffer>("RideOffer");
}

}  // namespace ct
