#include "platform/packages/ShooterManager.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/ShooterWeapon.h"

namespace ct {

void ShooterManager::reflect(TypeBuilder<ShooterManager>& t) {
    t.field("alwaysAim", &ShooterManager::alwaysAim);
    t.field("aimHoldTime", &ShooterManager::aimHoldTime);
    t.field("rightHand", &ShooterManager::rightHand);
    t.field("aimCamera", &ShooterManager::aimCamera);
    t.field("chestHeight", &ShooterManager::chestHeight);
    t.method("setRightHandWeapon", &ShooterManager::setRightHandWeapon);
    t.method("shoot", &ShooterManager::shoot);
    t.method("reload", &ShooterManager::reload);
    t.method("setAlwaysAim", &ShooterManager::setAlwaysAim);
    t.method("isAiming", &ShooterManager::isAiming);
}

void ShooterManager::setRightHandWeapon(GameObject* weapon) {
    held_ = weapon;
    weapon_ = weapon ? weapon->getComponent<ShooterWeapon>() : nullptr;
    if (weapon && rightHand.get() && weapon->parent() != rightHand.get()) weapon->setParent(rightHand.get(), false);
    if (auto* a = getComponent<AmmoManager>()) a->updateTotalAmmo();
}

bool ShooterManager::isAiming() const { return alwaysAim || engine().time() < aimUntil_; }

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
    const bool fired = w->shoot(origin, dir, &gameObject());
    aimUntil_ = engine().time() + aimHoldTime;
    if (auto* a = getComponent<AmmoManager>()) a->updateTotalAmmo();
    return fired;
}

bool ShooterManager::reload() {
    ShooterWeapon* w = weapon_.get();
    return w && w->reload();
}

void ShooterManager::update() {
    if (auto* a = getComponent<Animator>()) a->setBool("isAiming", isAiming() && weapon_.get());
}

}  // namespace ct
