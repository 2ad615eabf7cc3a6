#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"

namespace ct {

class ParticleSystem;
class Rigidbody;

// A missile that locks onto the nearest "target" within reach when it is
// fired, turns its nose towards it a little every physics step and flies
// along its nose. It blows up on a "target" (which takes the hit) or on
// "Finish" scenery; anything else it bounces off.
class HomingMissile : public Component {
public:
    float missileVelocity = 100.0f;
    float turn = 20.0f;           // degrees a physics step at most
    float missileRange = 100.0f;  // against the squared distance: 10 m
    Ref<Rigidbody> homingMissile;
    Ref<GameObject> missileMod;
    Ref<ParticleSystem> smokeTrail;
    std::string missileClip;
    Ref<GameObject> explosion;
    Ref<GameObject> target;

    static void reflect(TypeBuilder<HomingMissile>& t);

    void awake() override;
    void fixedUpdate() override;
    void onCollisionEnter(Collision& c) override;
    void Fire();
    bool hasExploded() const { return exploded_; }

private:
    Coroutine impact(Ref<GameObject> other);
    void blowUp();
    bool exploded_ = false;
};

}  // namespace ct
