/*
 * Runs a character's attacks: gunshots bent towards a foe, and timed punches when no gun is held.
 * Shots and punches only record times from the engine's clock; update() compares them with the
 * current time each frame to drive the animator flags and the fist's hit box. Both attacks pick
 * from tagged objects that are not down and turn the character to the chosen one, but a shot picks
 * by angle and a punch by distance.
 */
#include "platform/packages/ShooterManager.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/ui/KeyShortcuts.h"

namespace ct {

void ShooterManager::reflect(TypeBuilder<ShooterManager>& t) {
    t.field("alwaysAim", &ShooterManager::alwaysAim);
    t.field("aimHoldTime", &ShooterManager::aimHoldTime);
    t.field("rightHand", &ShooterManager::rightHand);
    t.field("aimCamera", &ShooterManager::aimCamera);
    t.field("lookCamera", &ShooterManager::lookCamera);
    t.field("aimAssistAlso", &ShooterManager::aimAssistAlso);
    t.field("chestHeight", &ShooterManager::chestHeight);
    t.field("hitBox", &ShooterManager::hitBox);
    t.field("punchSound", &ShooterManager::punchSound);
    t.field("punchDelay", &ShooterManager::punchDelay);
    t.field("punchTime", &ShooterManager::punchTime);
    t.field("punchCooldown", &ShooterManager::punchCooldown);
    t.field("meleeAssistTag", &ShooterManager::meleeAssistTag);
    t.field("meleeAssistRange", &ShooterManager::meleeAssistRange);
    t.field("aimAssistAngle", &ShooterManager::aimAssistAngle);
    t.field("aimAssistHeight", &ShooterManager::aimAssistHeight);
    t.field("triggerKey", &ShooterManager::triggerKey);
    t.method("setRightHandWeapon", &ShooterManager::setRightHandWeapon);
    t.method("shoot", &ShooterManager::shoot);
    t.method("reload", &ShooterManager::reload);
    t.method("setAlwaysAim", &ShooterManager::setAlwaysAim);
    t.method("isAiming", &ShooterManager::isAiming);
    t.method("attack", &ShooterManager::attack);
    t.method("punch", &ShooterManager::punch);
    t.method("isPunching", &ShooterManager::isPunching);
}

// Null empties the hand. An object without a ShooterWeapon is still held and parented, but weapon_
// stays null, so attack() punches.
void ShooterManager::setRightHandWeapon(GameObject* weapon) {
    held_ = weapon;
    weapon_ = weapon ? weapon->getComponent<ShooterWeapon>() : nullptr;
    if (weapon && rightHand.get() && weapon->parent() != rightHand.get())
        weapon->setParent(rightHand.get(), false);
    if (auto* a = getComponent<AmmoManager>()) a->updateTotalAmmo();
}

bool ShooterManager::isAiming() const { return alwaysAim || engine().time() < aimUntil_; }

// Works in three steps: take a ray from the aim camera or chest, let a foe override its direction,
// then hand it to the weapon. Without a foe the shot goes along the unaltered ray.
bool ShooterManager::shoot() {
    ShooterWeapon* w = weapon_.get();
    if (!w) return false;
    glm::vec3 origin, dir;
    if (GameObject* cam = aimCamera.get()) {
        origin = cam->transform().position();
        dir = cam->transform().forward();
    } else {
        origin = transform().position() + transform().up() * chestHeight;
        dir = transform().forward();
    }
    // The foe he faces, else the one the player looks at: with the view turned
    // by the mouse, his facing is only the way he last walked. While the
    // player is turning the view, the view's foe comes first.
    const GameObject* looked = nullptr;
    const GameObject* view = lookCamera.get();
    const auto* steered = view ? view->getComponent<ThirdPersonCamera>() : nullptr;
    if (view) {
        const glm::vec3 f = view->transform().forward();
        // A view pointing straight up or down has no direction along the ground, so it offers no
        // foe.
        if (glm::length(glm::vec2(f.x, f.z)) > 1e-4f)
            looked = assistedTarget(view->transform().position(), {f.x, 0.0f, f.z}, w->range);
    }
    const GameObject* faced = assistedTarget(origin, dir, w->range);
    const bool viewFirst = steered && steered->enabled() && steered->beingAimed();
    // With foe A faced and foe B in view, B is taken while the player is turning the view and A
    // otherwise. If only one of them exists, that one is used either way.
    const GameObject* foe = viewFirst && looked ? looked : (faced ? faced : looked);
    if (foe) {
        const glm::vec3 at = foe->transform().position();
        // The new direction runs from the ray's origin to a point above the foe's position, so it
        // also corrects for height differences.
        dir = glm::normalize(at + glm::vec3(0.0f, aimAssistHeight, 0.0f) - origin);
        const glm::vec3 me = transform().position();
        // The target point keeps the character's own height, so he turns without tilting up or
        // down.
        transform().lookAt({at.x, me.y, at.z});
    }
    const bool fired = w->shoot(origin, dir, &gameObject());
    // The aim time is renewed even when the weapon did not fire.
    aimUntil_ = engine().time() + aimHoldTime;
    if (auto* a = getComponent<AmmoManager>()) a->updateTotalAmmo();
    return fired;
}

bool ShooterManager::reload() {
    ShooterWeapon* w = weapon_.get();
    return w && w->reload();
}

bool ShooterManager::attack() { return weapon_.get() ? shoot() : punch(); }

// A negative start means no punch is under way. With the default cooldown, a punch at time 10
// lasts until 10.45.
bool ShooterManager::isPunching() const {
    return punchStart_ >= 0 && engine().time() < punchStart_ + punchCooldown;
}

// Only starts the punch; update() opens the hit box and ends it. A call during a running punch is
// refused, so its timing is not restarted.
bool ShooterManager::punch() {
    if (!isActiveAndEnabled() || isPunching()) return false;
    punchStart_ = engine().time();
    turnToNearestFoe();
    if (auto* a = getComponent<Animator>()) a->setBool("isPunching", true);
    if (AudioSource* s = punchSound.get()) s->play();
    return true;
}

namespace {
// A body already down is no foe.
bool isDown(const GameObject& o) {
    const Animator* a = o.getComponent<Animator>();
    return a && a->getBool("isDead");
}
}  // namespace

// Compares directions along the ground only, ignoring height. The candidate with the smallest
// angle to the aim wins, whatever its distance within range. Cosines grow as angles shrink: at the
// default 15 degrees the limit is about 0.966, so a foe 10 degrees off (0.985) beats one 12
// degrees off (0.978).
const GameObject* ShooterManager::assistedTarget(const glm::vec3& origin, const glm::vec3& dir,
                                                 float range) const {
    if (meleeAssistTag.empty() || aimAssistAngle <= 0.0f) return nullptr;
    const glm::vec2 ahead(dir.x, dir.z);
    if (glm::length(ahead) < 1e-4f) return nullptr;
    const float widest = std::cos(glm::radians(aimAssistAngle));
    const GameObject* best = nullptr;
    float bestCos = widest;
    std::vector<GameObject*> foes = engine().findAllWithTag(meleeAssistTag);
    // These are added by reference rather than by tag, so their active state is checked here.
    for (const Ref<GameObject>& r : aimAssistAlso)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) foes.push_back(o);
    for (GameObject* o : foes) {
        if (isDown(*o)) continue;
        const glm::vec3 p = o->transform().position();
        const glm::vec2 to(p.x - origin.x, p.z - origin.z);
        const float d = glm::length(to);
        // A foe straight above or below the origin has no ground direction, and dividing by its
        // distance would break the cosine.
        if (d < 1e-3f || d > range) continue;
        const float c = glm::dot(to / d, glm::normalize(ahead));
        if (c >= bestCos) {
            bestCos = c;
            best = o;
        }
    }
    return best;
}

// Unlike the aim assist, this looks all round, so a foe behind him can be chosen. Nobody in range
// leaves his facing alone.
void ShooterManager::turnToNearestFoe() {
    if (meleeAssistTag.empty() || meleeAssistRange <= 0) return;
    const glm::vec3 me = transform().position();
    const GameObject* best = nullptr;
    float bestDistance = meleeAssistRange;
    for (GameObject* o : engine().findAllWithTag(meleeAssistTag)) {
        if (isDown(*o)) continue;
        const glm::vec3 p = o->transform().position();
        const float d = glm::length(glm::vec2(p.x - me.x, p.z - me.z));
        if (d < bestDistance && d > 1e-3f) {
            bestDistance = d;
            best = o;
        }
    }
    if (!best) return;
    const glm::vec3 p = best->transform().position();
    transform().lookAt({p.x, me.y, p.z});
}

// Held fire goes first, so the aiming flag set below already reflects a shot made this frame.
void ShooterManager::update() {
    // Held fire: the press itself shot already; the gun's rate spaces the rest.
    if (ShooterWeapon* w = weapon_.get(); w && w->automatic && !triggerKey.empty() &&
                                          Input::get().getKey(triggerKey) &&
                                          KeyShortcuts::target(triggerKey))
        shoot();
    auto* a = getComponent<Animator>();
    if (a) a->setBool("isAiming", isAiming() && weapon_.get());
    const double now = engine().time();
    // With the defaults, a punch at time 10 has its fist live from 10.12 until 10.27, leaving the
    // rest of the cooldown as recovery.
    const bool live = punchStart_ >= 0 && now >= punchStart_ + punchDelay &&
                      now < punchStart_ + punchDelay + punchTime;
    // The box is switched only when its state differs, so it is not set again every frame.
    if (GameObject* box = hitBox.get(); box && box->activeSelf() != live) box->setActive(live);
    if (punchStart_ >= 0 && !isPunching()) {
        // Clearing the start also closes the hit box on the next update, so a cooldown shorter
        // than delay plus live time cuts the blow short.
        punchStart_ = -1.0;
        if (a) a->setBool("isPunching", false);
    }
}

}  // namespace ct
