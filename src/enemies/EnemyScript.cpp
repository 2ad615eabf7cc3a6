/*
 * Sends a scripted runner along a spline once the alert is raised. update() watches the shared
 * isAlert flag and calls startRunning(), which picks the start from the level's runners setting.
 * Death() sets isDead, and update() then keeps the follower stopped.
 */
#include "enemies/EnemyScript.h"

#include "mission/Levels.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/SplineFollower.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void EnemyScript::reflect(TypeBuilder<EnemyScript>& t) {
    t.field("alertCheck", &EnemyScript::alertCheck)
        .field("isDead", &EnemyScript::isDead)
        .method("startRunning", &EnemyScript::startRunning)
        .method("Death", &EnemyScript::Death);
}

Animator& EnemyScript::animator() const {
    if (auto* a = gameObject().getComponentInChildren<Animator>(true)) return *a;
    throw MissingReference("EnemyScript", "Animator");
}

SplineFollower& EnemyScript::follower() const {
    if (auto* f = getComponent<SplineFollower>()) return *f;
    throw MissingReference("EnemyScript", "SplineFollower");
}

void EnemyScript::update() {
    // alertCheck latches after the first start, so an alert that stays on does not restart the
    // run.
    if (GC::isAlert && !alertCheck) {
        startRunning();
        alertCheck = true;
    }
    if (isDead) follower().stop();
}

void EnemyScript::startRunning() {
    if (isDead) return;
    Animator& anim = animator();
    SplineFollower& path = follower();
    const Runners runners = currentLevel().runners;
    // StartFast begins the move here and also passes the next test, which sets the same speed of 3
    // again. Waiting starts the move without touching the speed, and other settings change the
    // speed without calling startMove().
    if (runners == Runners::StartFast) {
        anim.setBool("isRun", true);
        path.startMove();
        path.changeSpeed(3.0f);
    }
    if (runners != Runners::Waiting) {
        logDebug("1");
        anim.setBool("isRun", true);
        path.changeSpeed(3.0f);
    } else {
        logDebug("2");
        anim.setBool("isRun", true);
        path.startMove();
    }
}

void EnemyScript::Death() {
    animator().setBool("isDead", true);
    isDead = true;
    GC::enemyDeadCount += 1;
}

}  // namespace ct
