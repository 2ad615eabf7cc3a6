#pragma once
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"
#include "platform/packages/DamageRecord.h"

namespace ct {

class AudioSource;
class LineRenderer;

// The gun of an officer on foot: while its owner wants to shoot, one hitscan
// shot per firing cycle from the eye along its view, drawn as a short tracer
// from the muzzle with a flash and a shot sound; the hero takes the damage,
// a struck body is pushed.
class MuzzleFire : public Component {
public:
    float interval = 0.5f;  // half the firing cycle
    bool shouldShow = false;
    DamageRecord gunDamage;
    float fireRate = 0.25f;
    float weaponRange = 50.0f;
    float hitForce = 100.0f;
    Ref<GameObject> gunEnd;
    Ref<GameObject> fpsCam;
    float shotDuration = 0.07f;
    Ref<AudioSource> gunAudio;
    Ref<LineRenderer> laserLine;
    float nextFire = 0.0f;
    Ref<GameObject> flash;  // shown with the tracer; optional

    static void reflect(TypeBuilder<MuzzleFire>& t);

    void awake() override;
    void showMuzzleFire();
    void hideMuzzleFire();
    Coroutine ShotEffect();

private:
    void fire();
};

}  // namespace ct
