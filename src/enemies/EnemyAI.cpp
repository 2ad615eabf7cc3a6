/*
 * Drives an officer through chase, death and sinking. start() finds the manager and the animator,
 * which the other methods then use through gpm and anim. Damage() and the punch trigger set
 * playerDetected, which lets update() chase the hero and show the muzzle fire while he is close.
 * die() stops the agent and schedules destroyEnemy(), which sets isSinking for update() to act on.
 */
#include "enemies/EnemyAI.h"

#include <algorithm>

#include "arsenal/MuzzleFire.h"
#include "enemies/FoeHealthBar.h"
#include "enemies/HandGoal.h"
#include "enemies/Punch.h"
#include "enemies/Pursuit.h"
#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/MinimapMarker.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void EnemyAI::reflect(TypeBuilder<EnemyAI>& t) {
    t.field("gpm", &EnemyAI::gpm)
        .field("currentHealth", &EnemyAI::currentHealth)
        .field("muzzleFire", &EnemyAI::muzzleFire)
        .field("distance", &EnemyAI::distance)
        .field("stopDistance", &EnemyAI::stopDistance)
        .field("playerDetected", &EnemyAI::playerDetected)
        .field("isDead", &EnemyAI::isDead)
        .field("anim", &EnemyAI::anim)
        .field("rightIK", &EnemyAI::rightIK)
        .field("leftIK", &EnemyAI::leftIK)
        .field("isSinking", &EnemyAI::isSinking)
        .field("sinkSpeed", &EnemyAI::sinkSpeed)
        .field("leadsArrow", &EnemyAI::leadsArrow)
        .field("partner", &EnemyAI::partner)
        .method("Damage", &EnemyAI::Damage)
        .method("die", &EnemyAI::die)
        .method("destroyEnemy", &EnemyAI::destroyEnemy)
        .method("impact", &EnemyAI::impact)
        .method("onAnimatorIK", &EnemyAI::onAnimatorIK);
}

NavMeshAgent& EnemyAI::agent() const {
    if (auto* a = getComponent<NavMeshAgent>()) return *a;
    throw MissingReference("EnemyAI", "NavMeshAgent");
}

void EnemyAI::start() {
    gpm = engine().findObjectOfType<GamePlayManager>();
    anim = gameObject().getComponentInChildren<Animator>(true);
    if (leadsArrow) enemies::pointArrowAt(*gpm, gameObject());
}

void EnemyAI::update() {
    if (!isDead) {
        distance = enemies::distanceToHero(*this, *gpm);
        if (playerDetected) {
            // One result drives both the animation and the muzzle fire, so the officer is not seen
            // shooting while he is still running up.
            const bool close = enemies::chaseHero(*this, *gpm, agent(), distance, stopDistance);
            anim->setBool("isClose", close);
            muzzleFire->shouldShow = close;
        }
    }
    // Kept outside the isDead test because sinking begins after death, when the chase above no
    // longer runs.
    if (isSinking) enemies::sink(*this, sinkSpeed);
}

void EnemyAI::onAnimatorIK(int) {
    // An officer placed this frame has not started yet: no controller taken.
    if (!started) return;
    // Both hands are pinned at full weight, so they follow the two target objects rather than the
    // clip.
    enemies::pinHand(*anim, AvatarIKGoal::RightHand, 1.0f, *rightIK);
    enemies::pinHand(*anim, AvatarIKGoal::LeftHand, 1.0f, *leftIK);
}

void EnemyAI::Damage(int damageAmount) {
    playerDetected = true;
    Animator& a = *anim;
    a.setBool("playerDetected", true);
    invoke("impact", 0.5f);
    a.setBool("isImpact", true);
    // The first blow records the full health that later shares are measured against. With 3
    // health, a blow of 1 reports 2/3 and the next 1/3. The floor of 1 keeps the division below
    // valid if he starts at zero.
    if (fullHealth_ <= 0) fullHealth_ = std::max(currentHealth, 1);
    currentHealth -= damageAmount;
    FoeHealthBar::report(gameObject(),
                         static_cast<float>(currentHealth) / static_cast<float>(fullHealth_));
    // The test on isDead keeps later blows from calling die() again, though they still lower
    // currentHealth, even below zero.
    if (currentHealth <= 0 && !isDead) {
        die();
        isDead = true;
    }
}

void EnemyAI::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != punch::kHitBox) return;
    Damage(punch::kOfficer);
    playerDetected = true;
    invoke("impact", 0.5f);
    anim->setBool("playerDetected", true);
    anim->setBool("isImpact", true);
}

void EnemyAI::impact() { anim->setBool("isImpact", false); }

void EnemyAI::changeAnimatorBool(const std::string& boolName, bool state) {
    anim->setBool(boolName, state);
}

// A partner counts as alive only if the reference is set, the object carries an EnemyAI and that
// script is not dead; otherwise the answer is false.
bool EnemyAI::partnerAlive() const {
    const GameObject* p = partner.get();
    const EnemyAI* other = p ? p->getComponent<EnemyAI>() : nullptr;
    return other && !other->isDead;
}

void EnemyAI::die() {
    // Marked first: a second call (a grenade on the body, a fault below) never
    // counts the same death again.
    if (isDead) return;
    isDead = true;
    // Each step is guarded on its own: a scene fault in one (no sound, no
    // agent) is logged and the others still run, so the body stops shooting,
    // counts and sinks whatever else is missing.
    Engine& e = engine();
    e.guard(this, "die", [&] { gpm->copDeathSound->play(); });
    e.guard(this, "die", [&] { anim->setBool("isDead", true); });
    e.guard(this, "die", [&] {
        NavMeshAgent& nav = agent();
        nav.stop();
        nav.isStopped = true;
        // Stopped first and disabled last, so the agent no longer steers the body when update()
        // begins to sink it.
        nav.setEnabled(false);
    });
    GC::policeDeadCount += 1;
    // In a level where officers count, one death raises both the police and the enemy totals.
    if (currentLevel().officersCount) GC::enemyDeadCount += 1;
    // An officer without a partner (placed alone) is the last of his pair.
    e.guard(this, "die", [&] {
        // When the first of two officers who name each other dies, the other is alive and isSet
        // stays. When the second dies, his partner's isDead is already true, so isSet is cleared.
        if (!partnerAlive()) gpm->isSet = false;
        gpm->wanted().handleStars();
    });
    e.guard(this, "die", [&] { muzzleFire->shouldShow = false; });
    enemies::stopBlocking(gameObject());
    invoke("destroyEnemy", 3.0f);
}

// Does not destroy the object: it starts the sinking and takes the marker off the minimap, 3
// seconds after die().
void EnemyAI::destroyEnemy() {
    isSinking = true;
    if (auto* marker = gameObject().getComponentInChildren<MinimapMarker>(true)) marker->remove();
}

}  // namespace ct
