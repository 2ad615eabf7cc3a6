/*
 * Runs a civilian from the first blow to removal. A touch of the punch hit box or a call to
 * Damage() sets playerDetected, and from then on update() chases the hero instead of testing how
 * far away the person is. Damage() lowers the health and calls die() when none is left; die()
 * frees the cash and schedules destroyEnemy(). The delayed steps are started by name through
 * invoke(), under the same names that reflect() registers.
 */
#include "enemies/DestroyGameObject.h"

#include <glm/glm.hpp>

#include "enemies/Punch.h"
#include "enemies/Pursuit.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/AIWalker.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/Collider.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void DestroyGameObject::reflect(TypeBuilder<DestroyGameObject>& t) {
    t.field("gpm", &DestroyGameObject::gpm)
        .field("currentHealth", &DestroyGameObject::currentHealth)
        .field("cash", &DestroyGameObject::cash)
        .field("isDead", &DestroyGameObject::isDead)
        .field("oneTimeCheck", &DestroyGameObject::oneTimeCheck)
        .field("distance", &DestroyGameObject::distance)
        .field("stopDistance", &DestroyGameObject::stopDistance)
        .field("playerDetected", &DestroyGameObject::playerDetected)
        .field("clearDistance", &DestroyGameObject::clearDistance)
        .field("myRoot", &DestroyGameObject::myRoot)
        .method("Damage", &DestroyGameObject::Damage)
        .method("die", &DestroyGameObject::die)
        .method("impact", &DestroyGameObject::impact)
        .method("destroyEnemy", &DestroyGameObject::destroyEnemy);
}

// Throws instead of returning null, so callers use the result without a check; agent() does the
// same.
Animator& DestroyGameObject::animator() const {
    if (auto* a = gameObject().getComponentInChildren<Animator>(true)) return *a;
    throw MissingReference("DestroyGameObject", "Animator");
}

NavMeshAgent& DestroyGameObject::agent() const {
    if (auto* a = getComponent<NavMeshAgent>()) return *a;
    throw MissingReference("DestroyGameObject", "NavMeshAgent");
}

void DestroyGameObject::start() { gpm = engine().findObjectOfType<GamePlayManager>(); }

void DestroyGameObject::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != punch::kHitBox) return;
    Animator& anim = animator();
    anim.setBool("playerDetected", true);
    anim.setBool("isImpact", true);
    playerDetected = true;
    NavMeshAgent& nav = agent();
    // The agent's stopping distance lies inside stopDistance (1.0 against a default of 1.5), so
    // the person can get near enough for isClose to turn true before the agent halts.
    nav.speed = 3.0f;
    nav.stoppingDistance = 1.0f;
    // The game's chase takes over from the walking AI.
    if (auto* walker = getComponent<AIWalker>()) walker->setEnabled(false);
    if (auto* mover = getComponent<ThirdPersonController>()) mover->setEnabled(false);
    invoke("impact", 0.5f);
    Damage(punch::kCivilian);
}

// From the default health of 100, a hit of 40 leaves 60 and the chase goes on; a further 60 leaves
// exactly 0, which already counts as dead.
void DestroyGameObject::Damage(int damageAmount) {
    playerDetected = true;
    Animator& anim = animator();
    anim.setBool("playerDetected", true);
    anim.setBool("isImpact", true);
    invoke("impact", 0.5f);
    currentHealth -= damageAmount;
    if (currentHealth <= 0 && !isDead) {
        die();
        isDead = true;
    }
}

void DestroyGameObject::impact() { animator().setBool("isImpact", false); }

void DestroyGameObject::die() {
    if (oneTimeCheck) return;
    // Looked up before anything changes, so a scene fault does not count a death twice.
    Animator& anim = animator();
    NavMeshAgent& nav = agent();
    GameObject& pickup = *cash;
    gpm->civilianDeathSound->play();
    anim.setBool("isDead", true);
    nav.stop();
    nav.isStopped = true;
    GC::civilianDeadCount += 1;
    // Detached before the body goes, since a child would be destroyed along with its parent.
    pickup.setParent(nullptr);
    pickup.setActive(true);
    gpm->wanted().handleStars();
    enemies::stopBlocking(gameObject());
    invoke("destroyEnemy", 3.0f);
    oneTimeCheck = true;
}

// Runs 3 seconds after die() and asks for a delay of 3 more, so the body goes about 6 seconds
// after death.
void DestroyGameObject::destroyEnemy() { engine().destroy(&gameObject(), 3.0f); }

void DestroyGameObject::update() {
    if (isDead) return;
    GameObject& hero = *gpm->player;
    glm::vec3 me = transform().position();
    glm::vec3 target = hero.transform().position();
    // This branch returns early, so someone who has been struck is no longer removed for being far
    // from the hero.
    if (playerDetected) {
        distance = glm::distance(me, target);
        // Face him on the level: a hero on a kerb does not tip the person over.
        if (glm::distance(glm::vec2(me.x, me.z), glm::vec2(target.x, target.z)) > 1e-4f)
            transform().lookAt({target.x, me.y, target.z});
        agent().setDestination(target);
        animator().setBool("isClose", distance <= stopDistance);
        return;
    }
    // Past clearDistance the whole myRoot goes, not just this object, and the count of active
    // civilians drops with it.
    if (glm::distance(me, target) > clearDistance) {
        engine().destroy(&*myRoot);
        GC::activeCivilians -= 1;
    }
}

}  // namespace ct
