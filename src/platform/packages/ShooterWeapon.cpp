#include "platform/packages/ShooterWeapon.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

void ShooterWeapon::reflect(TypeBuilder<ShooterWeapon>& t) {
    t.field("weaponName", &ShooterWeapon::weaponName);
    t.field("ammo", &ShooterWeapon::ammo);
    t.field("clipSize", &ShooterWeapon::clipSize);
    t.field("reserveAmmo", &ShooterWeapon::reserveAmmo);
    t.field("damage", &ShooterWeapon::damage);
    t.field("range", &ShooterWeapon::range);
    t.field("fireRate", &ShooterWeapon::fireRate);
    t.field("reloadTime", &ShooterWeapon::reloadTime);
    t.field("hitForce", &ShooterWeapon::hitForce);
    t.field("autoReload", &ShooterWeapon::autoReload);
    t.field("muzzle", &ShooterWeapon::muzzle);
    t.field("shotSound", &ShooterWeapon::shotSound);
    t.method("reload", &ShooterWeapon::reload);
    t.method("isReloading", &ShooterWeapon::isReloading);
}

bool ShooterWeapon::isReloading() const { return reloadDone_ >= 0; }

bool ShooterWeapon::reload() {
    if (isReloading() || reserveAmmo <= 0 || ammo >= clipSize) return false;
    reloadDone_ = engine().time() + reloadTime;
    return true;
}

void ShooterWeapon::update() {
    if (reloadDone_ >= 0 && engine().time() >= reloadDone_) {
        reloadDone_ = -1.0;
        const int take = std::min(reserveAmmo, std::max(0, clipSize - ammo));
        ammo += take;
        reserveAmmo -= take;
    }
}

bool ShooterWeapon::shoot(const glm::vec3& origin, const glm::vec3& direction, GameObject* shooter) {
    if (!isActiveAndEnabled() || isReloading()) return false;
    if (ammo <= 0) {
        if (autoReload) reload();
        return false;
    }
    const double now = engine().time();
    if (now < nextFire_) return false;
    nextFire_ = now + fireRate;
    --ammo;
    ++shots_;
    if (AudioSource* s = shotSound.get()) s->play();

    RaycastHit hit;
    const GameObject& self = shooter ? *shooter : gameObject();
    lastHit_ = glm::length(direction) > 1e-6f && raycastIgnoring(self, origin, direction, range, hit);
    if (lastHit_) {
        lastPoint_ = hit.point;
        DamageRecord d = damage;
        d.sender = shooter;
        d.hitPosition = hit.point;
        for (GameObject* o = hit.gameObject; o; o = o->parent())
            if (auto* h = o->getComponent<HealthController>()) {
                h->takeDamage(d);
                break;
            }
        if (hit.rigidbody && !hit.rigidbody->isKinematic)
            hit.rigidbody->addForceAtPosition(glm::normalize(direction) * hitForce, hit.point, ForceMode::Impulse);
    }
    if (ammo <= 0 && autoReload) reload();
    return true;
}

}  // namespace ct
