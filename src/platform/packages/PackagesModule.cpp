/*
 * Enters the character, vehicle, camera and shooter components of this folder into the shared type
 * registry, each class under a text name.
 */
#include "platform/packages/PackagesModule.h"

#include "platform/core/Reflection.h"
#include "platform/packages/AICharacter.h"
#include "platform/packages/AIWalker.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/Joystick.h"
#include "platform/packages/MeleeAttacker.h"
#include "platform/packages/ProjectileLauncher.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/SplineFollower.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/packages/ThirdPersonController.h"

namespace ct {

// A new component of this folder needs both its include above and a line here, because the
// template call needs the complete class. Helpers that are not components, such as DamageRecord
// and raycastIgnoring, have no entry. The names are plain strings that the compiler does not check
// against the classes, so renaming a class leaves its registered name as it was.
void registerPackages() {
    types().add<Joystick>("Joystick");
    types().add<SplineFollower>("SplineFollower");
    types().add<AutoMover>("AutoMover");
    types().add<MeleeAttacker>("MeleeAttacker");
    types().add<CarController>("CarController");
    types().add<CarCamera>("CarCamera");
    types().add<HealthController>("HealthController");
    types().add<ThirdPersonController>("ThirdPersonController");
    types().add<ThirdPersonCamera>("ThirdPersonCamera");
    types().add<ShooterManager>("ShooterManager");
    types().add<ShooterWeapon>("ShooterWeapon");
    types().add<AmmoManager>("AmmoManager");
    types().add<AICharacter>("AICharacter");
    types().add<AIWalker>("AIWalker");
    types().add<ProjectileLauncher>("ProjectileLauncher");
}

}  // namespace ct
