/*
 * Activates the projectile when space is released and deactivates it in any frame that finds its
 * particle system no longer alive.
 */
#include "cameras/PlayAnimOnKeyUp.h"

#include "platform/input/Input.h"

namespace ct {

void PlayAnimOnKeyUp::reflect(TypeBuilder<PlayAnimOnKeyUp>& t) {
    t.field("mainProjectile", &PlayAnimOnKeyUp::mainProjectile)
        .field("mainParticleSystem", &PlayAnimOnKeyUp::mainParticleSystem);
}

void PlayAnimOnKeyUp::update() {
    if (Input::get().getKeyUp("space")) mainProjectile->setActive(true);
    if (!mainParticleSystem->isAlive()) mainProjectile->setActive(false);
}

}  // namespace ct
