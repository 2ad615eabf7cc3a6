/*
 * Adds the front end's component classes to the shared type registry, each under a string equal to
 * its class name. A new front-end script needs a line here as well as its own reflect, which lists
 * the fields and the methods that can be reached by name.
 */
#include "frontend/FrontendModule.h"

#include "frontend/BgSoundController.h"
#include "frontend/CharacterSelection.h"
#include "frontend/CutSceneScript.h"
#include "frontend/LevelSelection.h"
#include "frontend/LoadPlayer.h"
#include "frontend/MainMenu.h"
#include "frontend/Marketing.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/SelectVehicle.h"
#include "frontend/VehicleSelection.h"
#include "platform/core/Reflection.h"

namespace ct {

void registerFrontend() {
    types().add<CutSceneScript>("CutSceneScript");
    types().add<MainMenu>("MainMenu");
    types().add<PrivacyPolicy>("PrivacyPolicy");
    types().add<Marketing>("Marketing");
    types().add<BgSoundController>("BgSoundController");
    types().add<CharacterSelection>("CharacterSelection");
    types().add<VehicleSelection>("VehicleSelection");
    types().add<SelectVehicle>("SelectVehicle");
    types().add<LoadPlayer>("LoadPlayer");
    types().add<LevelSelection>("LevelSelection");
}

}  // namespace ct
