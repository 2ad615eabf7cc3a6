/*
 * Runs a gun on a repeating two-step timer: showMuzzleFire shoots if allowed and schedules
 * hideMuzzleFire, which does nothing but schedule showMuzzleFire again. shouldShow gates the shot,
 * not the timer, which keeps ticking while it is false. A shot casts its ray and applies damage
 * and push at once, while ShotEffect runs the sound, tracer and flash alongside.
 */
#include "arsenal/MuzzleFire.h"

#include "platform/anim/LineRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/Tags.h"

namespace ct {

void MuzzleFire::reflect(TypeBuilder<MuzzleFire>& t) {
    t.field("interval", &MuzzleFire::interval)
        .field("shouldShow", &MuzzleFire::shouldShow)
        .field("gunDamage", &MuzzleFire::gunDamage)
        .field("fireRate", &MuzzleFire::fireRate)
        .field("weaponRange", &MuzzleFire::weaponRange)
        .field("hitForce", &MuzzleFire::hitForce)
        .field("gunEnd", &MuzzleFire::gunEnd)
        .field("fpsCam", &MuzzleFire::fpsCam)
        .field("shotDuration", &MuzzleFire::shotDuration)
        .field("gunAudio", &MuzzleFire::gunAudio)
        .field("laserLine", &MuzzleFire::laserLine)
        .field("nextFire", &MuzzleFire::nextFire)
        .field("flash", &MuzzleFire::flash)
        .method("showMuzzleFire", &MuzzleFire::showMuzzleFire)
        .method("hideMuzzleFire", &MuzzleFire::hideMuzzleFire);
}

void MuzzleFire::awake() { showMuzzleFire(); }

void MuzzleFire::showMuzzleFire() {
    // The cycle goes on whatever a shot runs into, so a scene fault in one
    // shot does not silence the gun for good.
    if (shouldShow && engine().time() > nextFire)
        engine().guard(this, "showMuzzleFire", [&] { fire(); });
    // Two intervals make a cycle, 1 s at 0.5, so nextFire matters only when fireRate is longer: at
    // 1.5, a shot at 0 s blocks the check at 1 s and the next comes at 2 s.
    invoke("hideMuzzleFire", interval);
}

void MuzzleFire::hideMuzzleFire() { invoke("showMuzzleFire", interval); }

// The shooter's own body: the nearest holder of a collider above the gun,
// which the shot passes through.
static const GameObject& shooterOf(const GameObject& gun) {
    // The walk starts at the gun itself, so a collider on the gun would make the gun count as the
    // shooter.
    for (const GameObject* o = &gun; o; o = o->parent())
        if (o->getComponent<Collider>()) return *o;
    return gun;
}

void MuzzleFire::fire() {
    // Set before anything that can throw, so a failed shot still uses up its turn.
    nextFire = static_cast<float>(engine().time()) + fireRate;
    startCoroutine(ShotEffect());
    LineRenderer& line = *laserLine;
    line.setPosition(0, gunEnd->transform().position());
    const glm::vec3 origin = fpsCam->transform().position();
    const glm::vec3 forward = fpsCam->transform().forward();
    RaycastHit hit;
    if (raycastIgnoring(shooterOf(gameObject()), origin, forward, weaponRange, hit)) {
        line.setPosition(1, hit.point);
        if (hit.gameObject->compareTag(tags::Player)) {
            // enterCar tags the driven car Player as well; a struck object with no
            // ThirdPersonController takes no damage here but can still be pushed below.
            if (auto* hero = hit.gameObject->getComponent<ThirdPersonController>())
                hero->takeDamage(gunDamage);
        }
        if (hit.rigidbody) hit.rigidbody->addForce(-hit.normal * hitForce);
    } else {
        line.setPosition(1, origin + forward * weaponRange);
    }
}

Coroutine MuzzleFire::ShotEffect() {
    gunAudio->play();
    laserLine->setEnabled(true);
    if (GameObject* f = flash.get()) f->setActive(true);
    co_await waitSeconds(shotDuration);
    laserLine->setEnabled(false);
    // Fetched again because the flash may have been destroyed during the wait.
    if (GameObject* f = flash.get()) f->setActive(false);
}

}  // namespace ct
