/*
 * Sums the bullets of the weapons below the character into cached totals and writes the held
 * weapon's counter. The totals are as fresh as the last updateTotalAmmo() call, which start()
 * makes first.
 */
#include "platform/packages/AmmoManager.h"

#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/ui/Text.h"

namespace ct {

void AmmoManager::reflect(TypeBuilder<AmmoManager>& t) {
    t.field("ammoText", &AmmoManager::ammoText);
    t.method("updateTotalAmmo", &AmmoManager::updateTotalAmmo);
    t.method("totalAmmo", &AmmoManager::totalAmmo);
    t.method("weaponTotal", &AmmoManager::weaponTotal);
}

void AmmoManager::start() { updateTotalAmmo(); }

ShooterWeapon* AmmoManager::heldWeapon() const {
    auto* m = getComponent<ShooterManager>();
    return m ? m->currentWeapon() : nullptr;
}

void AmmoManager::updateTotalAmmo() {
    total_ = loaded_ = 0;
    // Counts inactive weapons too, so holstered ones stay in the totals.
    for (ShooterWeapon* w : gameObject().getComponentsInChildren<ShooterWeapon>(true)) {
        total_ += w->ammo + w->reserveAmmo;
        loaded_ += w->ammo;
    }
    if (Text* t = ammoText.get()) {
        ShooterWeapon* w = heldWeapon();
        t->text =
            w ? std::to_string(w->ammo) + " / " + std::to_string(w->reserveAmmo) : std::string();
    }
}

// Counts afresh instead of using the cached totals; weapons sharing the name add up, and an
// unknown name gives 0.
int AmmoManager::weaponTotal(const std::string& weaponName) const {
    int n = 0;
    for (ShooterWeapon* w : gameObject().getComponentsInChildren<ShooterWeapon>(true))
        if (w->weaponName == weaponName) n += w->ammo + w->reserveAmmo;
    return n;
}

}  // namespace ct
