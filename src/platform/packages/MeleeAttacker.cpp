/*
 * Runs a melee swing as a small timer in update: a swing starts when the animator's parameter is
 * set and the interval has passed, and is resolved once the wind-up is over. Target and distance
 * are checked only at that later moment, so a target can step out of reach.
 */
#include "platform/packages/MeleeAttacker.h"

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ThirdPersonController.h"

namespace ct {

void MeleeAttacker::reflect(TypeBuilder<MeleeAttacker>& t) {
    t.field("target", &MeleeAttacker::target)
        .field("parameter", &MeleeAttacker::parameter)
        .field("interval", &MeleeAttacker::interval)
        .field("windUp", &MeleeAttacker::windUp)
        .field("reach", &MeleeAttacker::reach)
        .field("damage", &MeleeAttacker::damage)
        .method("blowsLanded", &MeleeAttacker::blowsLanded);
}

void MeleeAttacker::start() {
    if (!target.get()) target = engine().findWithTag("Player");
}

void MeleeAttacker::update() {
    Animator* a = getComponent<Animator>();
    if (!a) return;
    const double now = engine().time();
    if (a->getBool("isDead")) {
        // Death drops a swing already under way, so its blow never lands.
        swingAt_ = -1.0;
        a->setBool("isPunching", false);
        return;
    }
    if (swingAt_ < 0 && now >= next_ && a->getBool(parameter)) {
        swingAt_ = now;
        // Counted from the start of the swing: with the defaults, one begun at 10.0 lands from
        // 10.3 and the next may begin at 11.2.
        next_ = now + interval;
        a->setBool("isPunching", true);
    }
    if (swingAt_ < 0 || now < swingAt_ + windUp) return;
    swingAt_ = -1.0;
    a->setBool("isPunching", false);
    GameObject* t = target.get();
    if (!t || !t->activeInHierarchy()) return;
    if (glm::distance(t->transform().position(), transform().position()) > reach) return;
    DamageRecord d = damage;
    d.sender = &gameObject();
    d.hitPosition = t->transform().position();
    // Tried first, so a target with both components is hit once.
    if (auto* c = t->getComponent<ThirdPersonController>())
        c->takeDamage(d);
    else if (auto* h = t->getComponent<HealthController>())
        h->takeDamage(d);
    else
        return;
    ++landed_;
}

}  // namespace ct
