#include "enemies/EnemyScript.h"

#include <algorithm>
#include <array>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/SplineFollower.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {
// Levels whose runner is already on its way when the alert comes.
constexpr std::array<int, 10> kMovingLevels{2, 4, 6, 7, 9, 10, 11, 13, 14, 15};
}  // namespace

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
    if (GC::activeLevel == 6) {
        anim.setBool("isRun", true);
        path.startMove();
        path.changeSpeed(3.0f);
    }
    if (std::find(kMovingLevels.begin(), kMovingLevels.end(), GC::activeLevel) !=
        kMovingLevels.end()) {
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
