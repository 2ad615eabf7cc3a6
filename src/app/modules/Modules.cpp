#include "app/modules/Modules.h"

#include "arsenal/ArsenalModule.h"
#include "cameras/CameraTypes.h"
#include "city/TrafficModule.h"
#include "enemies/EnemiesModule.h"
#include "frontend/FrontendModule.h"
#include "mission/MissionModule.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/packages/StandInTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiTypes.h"
#include "services/ServicesModule.h"
#include "sites/SitesModule.h"
#include "state/StateModule.h"

namespace ct {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCore();
    registerCameras();
    registerPhysics();
    registerNav();
    registerUi();
    registerState();
    registerServices();
    registerMission();
    registerFrontend();
    registerTraffic();
    registerArsenal();
    registerEnemies();
    registerSites();
    registerAnim();
    registerAudio();
    registerStandInPackages();
}

}  // namespace ct
