#include "arsenal/Grenade.h"

#include <unordered_set>

#include "arsenal/Damageable.h"
#include "arsenal/ExplosionPush.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/Tags.h"

namespace ct {

namespace {
constexpr float kEffectLife = 2.0f;
constexpr int kBlastDamage = 34;
}  // namespace

void Grenade::reflect(TypeBuilder<Grenade>& t) {
    t.field("delayTime", &Grenade::delayTime)
        .field("explosionEffect", &Grenade::explosionEffect)
        .field("blastRadius", &Grenade::blastRadius)
        .field("blastForce", &Grenade::blastForce)
        .field("countdown", &Grenade::countdown)
        .field("hasExploded", &Grenade::hasExploded)
        .method("explode", &Grenade::explode);
}

void Grenade::awake() { countdown = delayTime; }

void Grenade::update() {
    countdown -= engine().deltaTime();
    if (countdown <= 0.0f && !hasExploded) {
        // Marked first: a fault in the blast must not set it off again next frame.
        hasExploded = true;
        explode();
    }
}

void Grenade::explode() {
    const glm::vec3 at = transform().position();
    // The blast goes off even when the effect template is missing; the fault is logged.
    engine().guard(this, "explode", [&] {
        if (GameObject* fx = engine().instantiate(explosionEffect, at, transform().rotation()))
            engine().destroy(fx, kEffectLife);
    });
    std::unordered_set<GameObject*> hit;
    for (Collider* c : explosionPush(at, blastRadius, blastForce)) {
        GameObject& o = c->gameObject();
        if (!c->attachedRigidbody() || !o.compareTag(tags::Enemy) || !hit.insert(&o).second)
            continue;
        c->attachedRigidbody()->setKinematic(true);
        engine().guard(this, "explode", [&] { wound(o); });
    }
    engine().destroy(&gameObject());
}

// The victim's script lies beyond this folder: it is reached as something damageable.
void Grenade::wound(GameObject& officer) {
    auto* victim = officer.getComponent<Damageable>();
    if (!victim) throw MissingReference("Grenade", "Damageable of '" + objectPath(&officer) + "'");
    // The blow turns him on the hero too.
    victim->Damage(kBlastDamage);
    if (auto* anim = officer.getComponentInChildren<Animator>(true))
        anim->setBool("playerDetected", true);
}

}  // namespace ct
