/*
 * Picks what to face, then turns the object towards it. The choice is made in lead(), which
 * rewrites target from the list of foes and the remembered site; update() calls it before aiming.
 */
#include "cameras/MyLookAt.h"

#include <limits>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"

namespace ct {

void MyLookAt::reflect(TypeBuilder<MyLookAt>& t) { t.field("target", &MyLookAt::target); }

// Clearing the foes stops lead() from replacing this target on its next call.
void MyLookAt::pointAt(GameObject& site) {
    target = &site;
    site_ = &site;
    foes_.clear();
}

// A repeated foe still becomes the target and refreshes the hero, but is not listed twice.
void MyLookAt::addFoe(GameObject& foe, GameObject& hero) {
    target = &foe;
    hero_ = &hero;
    for (const auto& f : foes_)
        if (f.get() == &foe) return;
    foes_.emplace_back(&foe);
}

bool MyLookAt::isDown(const GameObject& person) {
    if (!person.activeInHierarchy()) return true;
    const auto* anim = person.getComponentInChildren<Animator>(true);
    return anim && anim->getBool("isDead");
}

GameObject* MyLookAt::nearestFoe() const {
    const GameObject* hero = hero_.get();
    GameObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (const auto& f : foes_) {
        GameObject* o = f.get();
        if (!o || isDown(*o)) continue;
        // Without a hero each distance is 0, and the strict comparison below keeps the first foe
        // standing.
        const float d =
            hero ? glm::distance(hero->transform().position(), o->transform().position()) : 0.0f;
        if (d < bestDist) {
            best = o;
            bestDist = d;
        }
    }
    return best;
}

GameObject* MyLookAt::lead() {
    // If no foe stands and the site is gone or inactive, target keeps its last value.
    if (!foes_.empty()) {
        if (GameObject* foe = nearestFoe())
            target = foe;
        else if (GameObject* site = site_.get(); site && site->activeInHierarchy())
            target = site;
    }
    return target.get();
}

void MyLookAt::update() {
    lead();
    // A target that has gone (a gangster's body removed) leaves the arrow as
    // it points; one never set is still the scene fault it always was.
    if (target.isSet() && !target.get()) return;
    transform().lookAt(target->transform().position());
}

}  // namespace ct
