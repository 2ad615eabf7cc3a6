/*
 * Runs the registration function of each engine and game module, guarded so that repeated calls do
 * nothing.
 */
#include "app/modules/Modules.h"

#include "arsenal/ArsenalModule.h"
#include "cameras/CamerasModule.h"
#include "city/CityModule.h"
#include "enemies/EnemiesModule.h"
#include "frontend/FrontendModule.h"
#include "mission/MissionModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/nav/NavModule.h"
#include "platform/packages/PackagesModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/ui/UiModule.h"
#include "services/ServicesModule.h"
#include "sites/SitesModule.h"
#include "state/StateModule.h"

namespace ct {

void registerAll() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested registerAll() would return at once instead of
    // registering twice.
    done = true;
    // A new module needs its own call in this list, or registerAll() leaves its types out.
    registerCore();
    registerCameras();
    registerPhysics();
    registerNav();
    registerUi();
    registerState();
    registerServices();
    registerMission();
    registerFrontend();
    registerCity();
    registerArsenal();
    registerEnemies();
    registerSites();
    registerAnim();
    registerAudio();
    registerPackages();
}

}  // namespace ct
