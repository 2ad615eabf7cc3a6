/*
 * Drives a gang enemy from notice to removal. A blow, fire or the player's touch leads to
 * notice(), after which update() chases the hero and sets isClose from the result. Damage() feeds
 * both the shared bar over the foe and this enemy's own slider, then calls die() at zero health.
 * die() counts the death and schedules destroyEnemy(), which starts the sinking and the delayed
 * removal.
 */
#include "enemies/EnemyAI2.h"

#include <algorithm>

#include "enemies/FoeHealthBar.h"
#include "enemies/Punch.h"
#include "enemies/Pursuit.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

void EnemyAI2::reflect(TypeBuilder<EnemyAI2>& t) {
    t.field("gpm", &EnemyAI2::gpm)
        .field("currentHealth", &EnemyAI2::currentHealth)
        .field("distance", &EnemyAI2::distance)
        .field("stopDistance", &EnemyAI2::stopDistance)
        .field("playerDetected", &EnemyAI2::playerDetected)
        .field("isDead", &EnemyAI2::isDead)
        .field("deathSound", &EnemyAI2::deathSound)
        .field("anim", &EnemyAI2::anim)
        .field("healthBar", &EnemyAI2::healthBar)
        .field("isSinking", &EnemyAI2::isSinking)
        .field("sinkSpeed", &EnemyAI2::sinkSpeed)
        .method("Damage", &EnemyAI2::Damage)
        .method("die", &EnemyAI2::die)
        .method("destroyEnemy", &EnemyAI2::destroyEnemy)
        .method("impact", &EnemyAI2::impact);
}

NavMeshAgent& EnemyAI2::agent() const {
    if (auto* a = getComponent<NavMeshAgent>()) return *a;
    throw MissingReference("EnemyAI2", "NavMeshAgent");
}

void EnemyAI2::start() {
    // Levels set it; a copy from a template finds the scene's own.
    if (!gpm.get()) gpm = engine().findObjectOfType<GamePlayManager>();
    enemies::pointArrowAt(*gpm, gameObject());
    anim = gameObject().getComponentInChildren<Animator>(true);
}

void EnemyAI2::update() {
    if (isDead) {
        // die() leaves the agent alone, so the halt is made here and repeated on each frame while
        // he is dead.
        NavMeshAgent& nav = agent();
        nav.stop();
        nav.isStopped = true;
    } else {
        distance = enemies::distanceToHero(*this, *gpm);
        if (playerDetected)
            anim->setBool("isClose",
                          enemies::chaseHero(*this, *gpm, agent(), distance, stopDistance));
    }
    if (isSinking) enemies::sink(*this, sinkSpeed);
}

// Sets the field and the animator flag together, so the chase in update() and the animation agree
// that he has seen the hero.
void EnemyAI2::notice() {
    playerDetected = true;
    anim->setBool("playerDetected", true);
}

void EnemyAI2::Damage(int damageAmount) {
    notice();
    // He reels from the blow, as an officer does.
    anim->setBool("isImpact", true);
    // impact() clears the flag after 0.3 seconds, ending the reel.
    invoke("impact", 0.3f);
    // Taken before the first subtraction, so the share is measured against the health he started
    // with; at least 1, to avoid dividing by zero.
    if (fullHealth_ <= 0) fullHealth_ = std::max(currentHealth, 1);
    currentHealth -= damageAmount;
    FoeHealthBar::report(gameObject(),
                         static_cast<float>(currentHealth) / static_cast<float>(fullHealth_));
    // A missing bar is logged; the blow still lands.
    engine().guard(this, "Damage", [&] { healthBar->value -= static_cast<float>(damageAmount); });
    if (currentHealth <= 0 && !isDead) {
        die();
        isDead = true;
    }
}

// The hit box both hurts and alerts him, while a collider tagged as the player alerts him without
// harm.
void EnemyAI2::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() == punch::kHitBox) {
        Damage(punch::kGangEnemy);
        notice();
    }
    if (other.gameObject().compareTag(tags::Player)) notice();
}

void EnemyAI2::impact() { anim->setBool("isImpact", false); }

void EnemyAI2::onParticleCollision(GameObject& other) {
    // With the default health of 3, the first such collision leaves 1 and the second leaves -1,
    // which kills him.
    if (other.compareTag(tags::Fire)) Damage(2);
}

void EnemyAI2::changeAnimatorBool(const std::string& boolName, bool state) {
    anim->setBool(boolName, state);
}

void EnemyAI2::die() {
    // Marked first so one death is counted once, whatever calls come after.
    if (isDead) return;
    isDead = true;
    Engine& e = engine();
    e.guard(this, "die", [&] { deathSound->play(); });
    e.guard(this, "die", [&] { anim->setBool("isDead", true); });
    // Both totals go up before handleStars() runs, and outside the guards, so a missing sound or
    // animator does not lose the count.
    GC::enemyDeadCount += 1;
    GC::civilianDeadCount += 1;
    e.guard(this, "die", [&] { gpm->wanted().handleStars(); });
    enemies::stopBlocking(gameObject());
    invoke("destroyEnemy", 3.0f);
}

// The removal is delayed by 3 seconds so that update() has time to sink the body first.
void EnemyAI2::destroyEnemy() {
    isSinking = true;
    engine().destroy(&gameObject(), 3.0f);
}

}  // namespace ct
