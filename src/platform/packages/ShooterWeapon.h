#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/DamageRecord.h"

namespace ct {

class AudioSource;
class LineRenderer;

// A gun a shooter character holds: `ammo` bullets loaded (scripts read and
// write it), a reserve it reloads from, a hitscan shot that hurts the health
// controller it strikes and pushes the body it strikes. Each shot shows the
// tracer from the muzzle to where it ended, the flash, and the spark where it
// struck, for `tracerTime`. An automatic gun keeps firing while the trigger
// is held (ShooterManager); the others fire once a pull.
//
// The game hooks in once: a hit hook, run for every object a shot strikes,
// so damage reaches the characters the game keeps its own health for.
class ShooterWeapon : public Component {
public:
    using HitHook = std::function<void(GameObject& struck, const DamageRecord& damage)>;

    static void reflect(TypeBuilder<ShooterWeapon>& t);
    // Process-wide, set when the game registers its types.
    static void setHitHook(HitHook hook);

    // Fires one bullet from `origin` along `direction` when loaded and ready;
    // `shooter` is the character, whose own colliders the shot passes through.
    bool shoot(const glm::vec3& origin, const glm::vec3& direction, GameObject* shooter);
    // Fills the clip from the reserve; false when full or nothing is left.
    bool reload();
    bool isReloading() const;
    int shotsFired() const { return shots_; }
    bool lastShotHit() const { return lastHit_; }
    glm::vec3 lastHitPoint() const { return lastPoint_; }

    void update() override;

    // Fields.
    std::string weaponName;
    int ammo = 0;  // loaded
    int clipSize = 30;
    int reserveAmmo = 0;
    DamageRecord damage;
    float range = 50.0f;
    float fireRate = 0.2f;  // seconds between shots
    float reloadTime = 1.5f;
    float hitForce = 50.0f;  // impulse given to a struck body
    bool autoReload = true;
    bool automatic = false;
    Ref<GameObject> muzzle;
    Ref<AudioSource> shotSound;
    Ref<LineRenderer> tracer;  // optional
    Ref<GameObject> flash;     // optional
    Ref<GameObject> impact;    // optional: put where a shot struck
    float tracerTime = 0.07f;

private:
    void showShot(const glm::vec3& from, const glm::vec3& to, bool struck);
    double effectUntil_ = -1.0;
    double nextFire_ = 0.0;
    double reloadDone_ = -1.0;
    int shots_ = 0;
    bool lastHit_ = false;
    glm::vec3 lastPoint_{0.0f};
};

}  // namespace ct
