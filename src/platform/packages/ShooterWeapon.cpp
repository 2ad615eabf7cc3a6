/*
 * Fires a hitscan weapon and times its reloads and shot effects on the engine clock. shoot()
 * checks that the gun may fire, spends a round, casts the ray, passes damage, push and hook on to
 * what it struck, then gives the end point to showShot(). Reloading and hiding the effects are
 * only scheduled as deadlines, so update() has to run to finish them. A negative deadline means
 * nothing is pending.
 */
#include "platform/packages/ShooterWeapon.h"

#include <algorithm>

#include "platform/anim/LineRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {
// Built on first use and shared by all weapons; until setHitHook() fills it, it tests false and
// shoot() skips it.
ShooterWeapon::HitHook& hitHook() {
    static ShooterWeapon::HitHook hook;
    return hook;
}
}  // namespace

void ShooterWeapon::setHitHook(HitHook hook) { hitHook() = std::move(hook); }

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
    t.field("automatic", &ShooterWeapon::automatic);
    t.field("muzzle", &ShooterWeapon::muzzle);
    t.field("shotSound", &ShooterWeapon::shotSound);
    t.field("tracer", &ShooterWeapon::tracer);
    t.field("flash", &ShooterWeapon::flash);
    t.field("impact", &ShooterWeapon::impact);
    t.field("tracerTime", &ShooterWeapon::tracerTime);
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
    if (effectUntil_ >= 0 && engine().time() >= effectUntil_) {
        effectUntil_ = -1.0;
        if (LineRenderer* l = tracer.get()) l->setEnabled(false);
        if (GameObject* f = flash.get()) f->setActive(false);
        if (GameObject* i = impact.get()) i->setActive(false);
    }
    if (reloadDone_ >= 0 && engine().time() >= reloadDone_) {
        reloadDone_ = -1.0;
        // Worked out now, not when the reload began, as ammo may have been written since; max()
        // stops an overfull clip from giving a negative take. With clipSize 30, ammo 12 and
        // reserveAmmo 10, take is min(10, 18) = 10, leaving 22 loaded.
        const int take = std::min(reserveAmmo, std::max(0, clipSize - ammo));
        ammo += take;
        reserveAmmo -= take;
    }
}

bool ShooterWeapon::shoot(const glm::vec3& origin, const glm::vec3& direction,
                          GameObject* shooter) {
    if (!isActiveAndEnabled() || isReloading()) return false;
    if (ammo <= 0) {
        if (autoReload) reload();
        return false;
    }
    const double now = engine().time();
    if (now < nextFire_) return false;
    // Counted from this shot, not from the last deadline, so idle time earns no faster shots:
    // fired at 10.0 with fireRate 0.2, the next may go at 10.2.
    nextFire_ = now + fireRate;
    --ammo;
    ++shots_;
    if (AudioSource* s = shotSound.get()) s->play();

    RaycastHit hit;
    const GameObject& self = shooter ? *shooter : gameObject();
    // A near-zero direction skips the ray and counts as a miss, though the round is already spent.
    lastHit_ =
        glm::length(direction) > 1e-6f && raycastIgnoring(self, origin, direction, range, hit);
    if (lastHit_) {
        lastPoint_ = hit.point;
        // A copy, so this shot's sender and position stay out of the weapon's own damage settings.
        DamageRecord d = damage;
        d.sender = shooter;
        d.hitPosition = hit.point;
        // Climbs from the struck object through its parents; the break lets only the nearest
        // HealthController take the hit.
        for (GameObject* o = hit.gameObject; o; o = o->parent())
            if (auto* h = o->getComponent<HealthController>()) {
                h->takeDamage(d);
                break;
            }
        if (hit.rigidbody && !hit.rigidbody->isKinematic())
            hit.rigidbody->addForceAtPosition(glm::normalize(direction) * hitForce, hit.point,
                                              ForceMode::Impulse);
        // Gets the struck object itself, even when a parent took the damage or no controller was
        // found.
        if (auto& hook = hitHook()) {
            Ref<GameObject> struck = hit.gameObject;
            engine().guard(this, "hit hook", [&] { hook(*struck, d); });
        }
    }
    const glm::vec3 end = lastHit_ ? lastPoint_
                          : glm::length(direction) > 1e-6f
                              ? origin + glm::normalize(direction) * range
                              : origin;
    showShot(muzzle.get() ? muzzle->transform().position() : transform().position(), end, lastHit_);
    if (ammo <= 0 && autoReload) reload();
    return true;
}

void ShooterWeapon::showShot(const glm::vec3& from, const glm::vec3& to, bool struck) {
    if (!tracer.get() && !flash.get() && !impact.get()) return;
    if (LineRenderer* l = tracer.get()) {
        l->setPositionCount(2);
        l->setPosition(0, from);
        l->setPosition(1, to);
        l->setEnabled(true);
    }
    if (GameObject* f = flash.get()) f->setActive(true);
    if (GameObject* i = impact.get()) {
        i->setActive(struck);
        if (struck) i->transform().setPosition(to);
    }
    // One deadline serves all three effects, so a shot fired before it runs out keeps them all
    // showing longer.
    effectUntil_ = engine().time() + tracerTime;
}

}  // namespace ct
