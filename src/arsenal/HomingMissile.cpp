/*
 * Carries a missile from launch to blast. Fire, run on waking, picks the target; fixedUpdate then
 * steers the body towards it, or starts a removal timer when there is none. A collision starts
 * impact, which sorts out what was struck, deals the damage and calls blowUp. From then on
 * exploded_ shuts off both steering and further hits while the object waits to be removed.
 */
#include "arsenal/HomingMissile.h"

#include "arsenal/Damageable.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "state/Tags.h"

namespace ct {

namespace {
constexpr float kStrayLife = 10.0f;
constexpr float kExplosionLife = 3.0f;
constexpr float kAfterImpact = 5.0f;
constexpr int kHitDamage = 100;
}  // namespace

void HomingMissile::reflect(TypeBuilder<HomingMissile>& t) {
    t.field("missileVelocity", &HomingMissile::missileVelocity)
        .field("turn", &HomingMissile::turn)
        .field("missileRange", &HomingMissile::missileRange)
        .field("homingMissile", &HomingMissile::homingMissile)
        .field("missileMod", &HomingMissile::missileMod)
        .field("smokeTrail", &HomingMissile::smokeTrail)
        .field("missileClip", &HomingMissile::missileClip)
        .field("explosion", &HomingMissile::explosion)
        .field("target", &HomingMissile::target)
        .method("Fire", &HomingMissile::Fire);
}

void HomingMissile::awake() { Fire(); }

// A target assigned beforehand stays in place when no candidate is in range, since only a close
// enough find overwrites it.
void HomingMissile::Fire() {
    const glm::vec3 here = transform().position();
    if (!missileClip.empty()) AudioSource::playClipAtPoint(missileClip, here);
    float best = missileRange;
    for (GameObject* o : engine().findAllWithTag(tags::target.name())) {
        const glm::vec3 d = o->transform().position() - here;
        const float d2 = glm::dot(d, d);
        // Both sides count as squared distances: starting from 100, an object 9 m off gives 81 and
        // is taken, after which one at 9.5 m (90.25) is passed over.
        if (d2 < best) {
            target = o;
            best = d2;
        }
    }
}

void HomingMissile::fixedUpdate() {
    if (exploded_) return;
    Rigidbody& body = *homingMissile;
    // Entered once per lost target: the missile becomes its own target below, so the timer is not
    // set again on the next step.
    if (!target.get()) {
        // Nothing locked, or the target is gone: fly on and go in a while.
        target = &gameObject();
        body.moveRotation(math::rotateTowards(body.rotation(), glm::quat(1, 0, 0, 0), turn));
        engine().destroy(&gameObject(), kStrayLife);
        return;
    }
    body.setVelocity(transform().forward() * missileVelocity);
    const glm::quat wanted =
        math::lookRotation(target->transform().position() - transform().position());
    // With turn at 20, a heading 90 degrees off is closed in five steps. The velocity above used
    // the old heading, so the path follows the nose one step late.
    body.moveRotation(math::rotateTowards(body.rotation(), wanted, turn));
}

void HomingMissile::onCollisionEnter(Collision& c) {
    if (exploded_ || !c.gameObject) return;
    // A person's solid part is often a child of the tagged object that owns its body.
    GameObject* struck = c.gameObject;
    if (!struck->compareTag(tags::target) && !struck->compareTag(tags::Finish) && c.rigidbody)
        struck = &c.rigidbody->gameObject();
    startCoroutine(impact(struck));
}

Coroutine HomingMissile::impact(Ref<GameObject> other) {
    GameObject* o = other.get();
    if (!o || exploded_) co_return;
    if (o->compareTag(tags::target)) {
        Damageable* ai = nullptr;
        for (GameObject* p = o; p && !ai; p = p->parent()) ai = p->getComponent<Damageable>();
        // A target without the officer's script is a scene fault: logged, and the missile still
        // blows up.
        engine().guard(this, "impact", [&] {
            if (!ai)
                throw MissingReference("HomingMissile", "Damageable of '" + objectPath(o) + "'");
            ai->Damage(kHitDamage);
        });
    } else if (!o->compareTag(tags::Finish)) {
        // Leaves exploded_ false, so the missile flies on and can still hit something later.
        co_return;
    }
    blowUp();
    co_await waitSeconds(kAfterImpact);
    engine().destroy(&gameObject());
}

void HomingMissile::blowUp() {
    // Once only, and the spent body stops where it struck: flying on unseen
    // it would hit (and hurt) whatever lay beyond.
    exploded_ = true;
    if (Rigidbody* body = homingMissile.get()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setKinematic(true);
    }
    if (ParticleSystem* smoke = smokeTrail.get()) smoke->emissionRate = 0.0f;
    if (GameObject* model = missileMod.get()) engine().destroy(model);
    GameObject& fx = *explosion;
    // Unparented because the missile may go first: a stray that strikes 9 s after losing its
    // target has 1 s left on its timer, while the explosion lasts 3 s.
    fx.setParent(nullptr);
    fx.setActive(true);
    if (auto* sound = fx.getComponentInChildren<AudioSource>(true)) {
        sound->setEnabled(true);
        sound->play();
    }
    engine().destroy(&fx, kExplosionLife);
}

}  // namespace ct
