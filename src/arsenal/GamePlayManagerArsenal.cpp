// The hub's arsenal: which guns the hero owns, picking one with the weapon
// buttons, aiming and grenade throws, the saved ammunition records, and the
// gun and bullet shop bought from with the player's cash.
#include <array>
#include <string>

#include "arsenal/ExplosionPush.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

constexpr int kNotSold = 0;

// Slots 0-3 are the guns; slot 4, the bare fists, has no records and no prices.
struct GunSlot {
    const std::string& record;   // loaded bullets plus any just added
    const std::string& record2;  // loaded bullets as of the last saveAllAmmo
    const std::string& owned;    // 1 when owned
    int gunPrice;                // kNotSold: only bullets are sold
    int gunBullets;              // bullets that come with the gun
    int packPrice;
    int packBullets;
};

const std::array<GunSlot, 4>& gunSlots() {
    static const std::array<GunSlot, 4> slots{{
        {GC::pistol, GC::pistol2, GC::pistol3, 300, 8, 200, 92},
        {GC::smg, GC::smg2, GC::smg3, 700, 25, 400, 75},
        {GC::shotgun, GC::shotgun2, GC::shotgun3, kNotSold, 0, 600, 92},
        {GC::rifle, GC::rifle2, GC::rifle3, kNotSold, 0, 800, 75},
    }};
    return slots;
}

constexpr int kFists = 4;

bool owns(int slot) {
    return slot >= 0 && slot < kFists &&
           engine().prefs().getInt(gunSlots()[size_t(slot)].owned, 0) == 1;
}

// A component the scene must have put on a referenced object; its absence is
// reported like an unset reference, naming the field.
template <class T>
T& partOf(const Ref<GameObject>& holder, const char* field, const char* type) {
    T* c = holder->getComponent<T>();
    if (!c) throw MissingReference("GamePlayManager", std::string(field) + " (no " + type + ")");
    return *c;
}

Animator& animatorOf(const Ref<GameObject>& player) {
    return partOf<Animator>(player, "player", "Animator");
}
ShooterManager& shooterOf(const Ref<GameObject>& player) {
    return partOf<ShooterManager>(player, "player", "ShooterManager");
}

ShooterWeapon& weaponAt(const std::vector<Ref<GameObject>>& guns, int slot) {
    GameObject& g = refAt(guns, slot, "GamePlayManager", "Guns");
    auto* w = g.getComponent<ShooterWeapon>();
    if (!w)
        throw MissingReference("GamePlayManager",
                               "Guns[" + std::to_string(slot) + "] (no ShooterWeapon)");
    return *w;
}

const std::string& spriteAt(const std::vector<std::string>& sprites, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= sprites.size())
        throw MissingReference("GamePlayManager", "gunImg[" + std::to_string(slot) + "]");
    return sprites[static_cast<size_t>(slot)];
}

// Holds weapon slot 0-4 with its button pictures and attack animation.
void equipSlot(GamePlayManager& g, int slot) {
    for (int i = 0; i <= kFists; ++i)
        refAt(g.Guns, i, "GamePlayManager", "Guns").setActive(i == slot);
    g.gunBtn->sprite = spriteAt(g.gunImg, slot);
    g.attackBtn->sprite = slot == kFists ? g.punch : g.shoot;
    if (slot == 3) animatorOf(g.player).setInteger("AttackID", 1);
    if (slot == kFists) animatorOf(g.player).setInteger("AttackID", 0);
    shooterOf(g.player).setRightHandWeapon(&refAt(g.Guns, slot, "GamePlayManager", "Guns"));
}

}  // namespace

void GamePlayManager::reflectArsenal(TypeBuilder<GamePlayManager>& t) {
    t.method("toggleQuestionPanel", &GamePlayManager::toggleQuestionPanel)
        .method("buyThisBullets", &GamePlayManager::buyThisBullets)
        .method("buyThisGun", &GamePlayManager::buyThisGun)
        .method("saveAllAmmo", &GamePlayManager::saveAllAmmo)
        .method("setAllAmmo", &GamePlayManager::setAllAmmo)
        .method("setAllAmmos", &GamePlayManager::setAllAmmos)
        .method("changeGun", &GamePlayManager::changeGun)
        .method("nextGun", &GamePlayManager::nextGun)
        .method("prevGun", &GamePlayManager::prevGun)
        .method("ownsGun", &GamePlayManager::ownsGun)
        .method("heldSlot", &GamePlayManager::heldSlot)
        .method("toggleAiming", &GamePlayManager::toggleAiming)
        .method("throwGrenade", &GamePlayManager::throwGrenade)
        .method("resetThrow", &GamePlayManager::resetThrow)
        .method("forceEffect", &GamePlayManager::forceEffect)
        .method("toggleStorePanel", &GamePlayManager::toggleStorePanel)
        .method("toggleGunStorePanel", &GamePlayManager::toggleGunStorePanel)
        .method("toggleBulletStorePanel", &GamePlayManager::toggleBulletStorePanel)
        .method("toggleNotEnoughPanel", &GamePlayManager::toggleNotEnoughPanel)
        .method("WTF", &GamePlayManager::WTF);
}

// ---- choosing a weapon ------------------------------------------------------

void GamePlayManager::nextGun() {
    // A cursor outside 1-5 (set from outside) restarts the cycle instead of
    // counting up for ever.
    do {
        activeGun = activeGun >= 5 || activeGun < 1 ? 1 : activeGun + 1;
    } while (activeGun != 5 && !owns(activeGun - 1));
    equipSlot(*this, activeGun - 1);
}

void GamePlayManager::prevGun() {
    do {
        activeGun = activeGun <= 1 || activeGun > 5 ? 5 : activeGun - 1;
    } while (activeGun != 5 && !owns(activeGun - 1));
    equipSlot(*this, activeGun - 1);
}

void GamePlayManager::changeGun() {
    // Here the cursor names the slot to take next, not the one held.
    while (activeGun >= 1 && activeGun <= 4 && !owns(activeGun - 1)) activeGun += 1;
    if (activeGun >= 1 && activeGun <= 4) {
        const int slot = activeGun - 1;
        for (int i = 0; i <= kFists; ++i)
            refAt(Guns, i, "GamePlayManager", "Guns").setActive(i == slot);
        if (slot == 3) animatorOf(player).setInteger("AttackID", 1);
        shooterOf(player).setRightHandWeapon(&refAt(Guns, slot, "GamePlayManager", "Guns"));
        activeGun += 1;
    } else if (activeGun == 5) {
        for (int i = 0; i <= kFists; ++i)
            refAt(Guns, i, "GamePlayManager", "Guns").setActive(false);
        animatorOf(player).setInteger("AttackID", 0);
        shooterOf(player).setRightHandWeapon(&refAt(Guns, kFists, "GamePlayManager", "Guns"));
        activeGun = 1;
    }
}

bool GamePlayManager::ownsGun(int slot) const { return slot == kFists || owns(slot); }

int GamePlayManager::heldSlot() const {
    const GameObject* held = shooterOf(player).heldObject();
    for (int i = 0; i < kFists && held; ++i)
        if (i < static_cast<int>(Guns.size()) && Guns[size_t(i)].get() == held) return i;
    return kFists;
}

void GamePlayManager::toggleAiming(bool val) { shooterOf(player).setAlwaysAim(val); }

void GamePlayManager::throwGrenade() {
    if (GC::grenadeCheck) return;
    animatorOf(player).setBool("isThrow", true);
    GC::grenadeCheck = true;
}

void GamePlayManager::resetThrow() {
    animatorOf(player).setBool("isThrow", false);
    GC::grenadeCheck = false;
}

// A scene event's blast around the hub itself; `obj` plays no part.
void GamePlayManager::forceEffect(GameObject*) {
    explosionPush(transform().position(), 5.0f, 1000.0f);
}

// ---- ammunition records ------------------------------------------------------

void GamePlayManager::saveAmmo(const std::string& gunName, int gunNumber, int /*activeBullet*/,
                               int clipBullet) {
    ShooterWeapon& w = weaponAt(Guns, gunNumber);
    engine().prefs().setInt(gunName, w.ammo + clipBullet);
    // The added bullets go to the gun's reserve too, or a bought pack could
    // never be fired: nothing reads the record back into the weapon.
    w.reserveAmmo += clipBullet;
    ammoManager->updateTotalAmmo();
}

void GamePlayManager::saveAllAmmo() {
    Prefs& prefs = engine().prefs();
    for (int s = 0; s < kFists; ++s) {
        const ShooterWeapon& w = weaponAt(Guns, s);
        prefs.setInt(gunSlots()[size_t(s)].record, w.ammo);
        prefs.setInt(gunSlots()[size_t(s)].record2, w.ammo);
    }
    ammoManager->updateTotalAmmo();
}

void GamePlayManager::setAllAmmo() {
    Prefs& prefs = engine().prefs();
    for (int s = 0; s < kFists; ++s)
        weaponAt(Guns, s).ammo = prefs.getInt(gunSlots()[size_t(s)].record2, 0);
    ammoManager->updateTotalAmmo();
}

void GamePlayManager::setAllAmmos() {
    Prefs& prefs = engine().prefs();
    static const int startBullets[] = {8, 25, 8, 25};
    for (const GunSlot& g : gunSlots()) prefs.setInt(g.owned, 1);
    for (int s = 0; s < kFists; ++s) prefs.setInt(gunSlots()[size_t(s)].record, startBullets[s]);
    for (int s = 0; s < kFists; ++s) prefs.setInt(gunSlots()[size_t(s)].record2, startBullets[s]);
    for (int s = 0; s < kFists; ++s) saveAmmo(gunSlots()[size_t(s)].record, s, 0, 10000);
}

void GamePlayManager::WTF() {
    logDebug("1");
    saveAmmo(GC::rifle, 3, 0, 25);
    logDebug("7");
    logDebug("last");
}

// ---- the shop ----------------------------------------------------------------

void GamePlayManager::buyThisBullets(int val) {
    if (val < 1 || val > 4) return;
    const int s = val - 1;
    const GunSlot& g = gunSlots()[size_t(s)];
    if (!owns(s)) {
        toggleStorePanel(true);
        return;
    }
    Prefs& prefs = engine().prefs();
    const int cash = prefs.getInt(GC::currency, 0);
    if (cash < g.packPrice) {
        toggleNotEnoughPanel(true);
    } else {
        saveAmmo(g.record, s, 0, g.packBullets);
        prefs.setInt(GC::currency, cash - g.packPrice);
        prefs.save();
        toggleQuestionPanel(false);
    }
    toggleBulletStorePanel(false);
}

void GamePlayManager::buyThisGun(int val) {
    if (val < 1 || val > 4) return;
    const int s = val - 1;
    const GunSlot& g = gunSlots()[size_t(s)];
    if (g.gunPrice == kNotSold || owns(s)) return;
    Prefs& prefs = engine().prefs();
    const int cash = prefs.getInt(GC::currency, 0);
    if (cash < g.gunPrice) {
        toggleNotEnoughPanel(true);
    } else {
        prefs.setInt(g.owned, 1);
        saveAmmo(g.record, s, 0, g.gunBullets);
        prefs.setInt(GC::currency, cash - g.gunPrice);
        prefs.save();
        toggleQuestionPanel(false);
    }
    toggleGunStorePanel(false);
}

void GamePlayManager::toggleQuestionPanel(bool val) {
    questionPanel->setActive(val);
    // Closed beside the mission-passed or failed card (level 5 asks then),
    // the HUD stays away: it would lie over the card with the level over.
    if (!val && (levelCompletePanel->activeSelf() || levelFailPanel->activeSelf())) return;
    minimap->setActive(!val);
    mainCanvas->setActive(!val);
}

void GamePlayManager::toggleStorePanel(bool val) { storePanel->setActive(val); }

void GamePlayManager::toggleGunStorePanel(bool val) { gunStorePanel->setActive(val); }

void GamePlayManager::toggleBulletStorePanel(bool val) { bulletStorePanel->setActive(val); }

void GamePlayManager::toggleNotEnoughPanel(bool val) {
    if (val) {
        notEnoughPanel->setActive(true);
        return;
    }
    notEnoughPanel->setActive(false);
    toggleQuestionPanel(false);
}

}  // namespace ct
