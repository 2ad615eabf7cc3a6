/*
 * Makes the enemy scripts known to the type registry and ties the shooter package to the game
 * through three hooks. The package reports a death, asks whether the game is paused, or passes on
 * a bullet hit, and the functions set here answer from GameConstants or forward the damage.
 */
#include "enemies/EnemiesModule.h"

#include "enemies/AnimationLoader.h"
#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "enemies/EnemyScript.h"
#include "enemies/FoeHealthBar.h"
#include "enemies/FoeMark.h"
#include "enemies/IKHandling.h"
#include "enemies/IKHandling2.h"
#include "enemies/PeopleModels.h"
#include "platform/core/Engine.h"
#include "platform/packages/AICharacter.h"
#include "platform/packages/ShooterWeapon.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

namespace {

// A bullet hurts the person it strikes, whichever of the game's scripts
// keeps that person's health (a shot into a hand or a hat counts too).
void bulletHit(GameObject& struck, const DamageRecord& damage) {
    // Climbs from the struck object towards the root and returns at the first health script found,
    // so one bullet hurts one person once. If no ancestor has such a script, nothing happens.
    for (GameObject* o = &struck; o; o = o->parent()) {
        if (auto* officer = o->getComponent<EnemyAI>()) return officer->Damage(damage.damageValue);
        if (auto* gangster = o->getComponent<EnemyAI2>())
            return gangster->Damage(damage.damageValue);
        if (auto* person = o->getComponent<DestroyGameObject>())
            return person->Damage(damage.damageValue);
    }
}

}  // namespace

void registerEnemies() {
    types().add<DestroyGameObject>("DestroyGameObject");
    types().add<EnemyScript>("EnemyScript");
    types().add<EnemyAI>("EnemyAI");
    types().add<EnemyAI2>("EnemyAI2");
    types().add<IKHandling>("IKHandling");
    types().add<IKHandling2>("IKHandling2");
    types().add<AnimationLoader>("AnimationLoader");
    types().add<FoeMark>("FoeMark");
    types().add<FoeHealthBar>("FoeHealthBar");
    addPeopleModels();

    AICharacter::setDeathHook([](AICharacter& c) {
        // Characters that do not die by animation are left out of the kill count here.
        if (!c.diesByAnimation()) return;
        GC::enemyDeadCount += 1;
        logDebug("EnemyDead");
    });
    AICharacter::setPauseTest([] { return GC::pauseCheck; });
    ShooterWeapon::setHitHook(bulletHit);
}

}  // namespace ct
