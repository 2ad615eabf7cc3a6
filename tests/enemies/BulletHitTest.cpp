/*
 * Sets up small scenes and checks that harm reaches each kind of victim and is counted in the
 * static counters of GameConstants. The first fixture puts an armed hero at the origin and adds
 * whatever victims a test passes in as scene text. Two tests fire the real weapon through
 * ShooterManager, and a third calls Damage directly through the shared Damageable type. The last
 * two tests need no hero's gun: they check how deaths of the package's AI are counted and how its
 * pause query follows the game's flag.
 */
#include <gtest/gtest.h>

#include "arsenal/Damageable.h"
#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "platform/packages/AICharacter.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ShooterManager.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// The hero with a handgun facing +z; who stands at z = 6 takes the shots.
class BulletHitTest : public test::RunStateFixture {
protected:
    // The target is spliced into the objects array as raw JSON, so it may hold several objects
    // separated by commas but must not end with one. Both death sounds share one source, which is
    // enough because these tests count deaths and not sounds.
    void build(const std::string& target) {
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "copDeathSound": "/Cry", "civilianDeathSound": "/Cry", "arrow": ["/Arrow"],
              "stars": ["/S1", "/S2", "/S3", "/S4", "/S5"]}]},
            {"name": "Cry", "components": [{"type": "AudioSource", "clip": "cop_death.wav", "playOnAwake": false}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt", "target": "/Hero"}]},
            {"name": "S1"}, {"name": "S2"}, {"name": "S3"}, {"name": "S4"}, {"name": "S5"},
            {"name": "Hero", "tag": "Player", "components": [
              {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
              {"type": "ShooterManager", "rightHand": "/Hero/Gun"}],
             "children": [{"name": "Gun", "components": [{"type": "ShooterWeapon", "ammo": 20, "clipSize": 20,
               "fireRate": 0.1, "damage": {"damageValue": 34}}]}]},
            )" + target +
                  "]}");
        // One frame runs before the gun is put in the hero's hand, so the components of the new
        // scene have had their first update by then.
        engine->frame();
        auto& hands = *obj("/Hero").getComponent<ShooterManager>();
        hands.setRightHandWeapon(&obj("/Hero/Gun"));
    }
    // Returns how many attacks were accepted, not how many hit. The wait of 0.15 s after each
    // attack is longer than the gun's fireRate of 0.1, so the rate does not hold back the next
    // shot. The clip of 20 covers the largest call here, which is 5.
    int shoot(int n) {
        int fired = 0;
        for (int i = 0; i < n; ++i) {
            fired += obj("/Hero").getComponent<ShooterManager>()->attack();
            engine->runSeconds(0.15);
        }
        return fired;
    }
};

TEST_F(BulletHitTest, ShotsIntoAnOfficersBodyCountAgainstHisHealth) {
    build(R"({"name": "Cop", "position": [0, 0, 6], "components": [
        {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.45, "height": 1.9, "center": [0, 0.95, 0]},
        {"type": "Animator"}, {"type": "NavMeshAgent"},
        {"type": "EnemyAI", "currentHealth": 100, "muzzleFire": "/Cop/Gun", "rightIK": "/Cop", "leftIK": "/Cop"}],
      "children": [{"name": "Body", "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1.8,
        "center": [0, 0.9, 0]}]}, {"name": "Gun", "components": [{"type": "MuzzleFire"}]}]})");
    EnemyAI& cop = *obj("/Cop").getComponent<EnemyAI>();
    EXPECT_EQ(shoot(2), 2);
    // Two shots of 34 leave 100 - 68 = 32. The third takes off more than is left, so it kills.
    EXPECT_EQ(cop.currentHealth, 32);
    EXPECT_TRUE(cop.playerDetected) << "a shot gives the shooter away";
    shoot(1);
    EXPECT_TRUE(cop.isDead);
    EXPECT_EQ(GC::policeDeadCount, 1);
}

TEST_F(BulletHitTest, AWalkerShotDownDiesOnce) {
    build(R"({"name": "Walker", "position": [0, 0, 6], "components": [
        {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Animator"}, {"type": "NavMeshAgent"},
        {"type": "DestroyGameObject", "cash": "/Walker/Cash", "myRoot": "/Walker", "clearDistance": 1000}],
      "children": [{"name": "Cash", "active": false}]})");
    // Three shots of 34 make 102, enough for a walker's 100 health. The other two are fired after
    // he is down, and the count below must still be 1.
    shoot(5);
    EXPECT_TRUE(obj("/Walker").getComponent<DestroyGameObject>()->isDead);
    EXPECT_EQ(GC::civilianDeadCount, 1);
}

// The weapons find their victims as Damageable, never by a script's name:
// each kind must be found so, take the blow its own way, and have his death
// reach the hub's wanted level.
TEST_F(BulletHitTest, EachKindOfVictimIsFoundAsDamageableAndCountsWhenKilled) {
    // The three stand to the sides of and behind the hero and have no colliders, because the blows
    // are dealt by direct calls and not by shots.
    build(R"({"name": "Cop", "position": [4, 0, 0], "components": [
        {"type": "Animator"}, {"type": "NavMeshAgent"},
        {"type": "EnemyAI", "currentHealth": 100, "muzzleFire": "/Cop/Gun", "rightIK": "/Cop", "leftIK": "/Cop"}],
      "children": [{"name": "Gun", "components": [{"type": "MuzzleFire"}]}]},
      {"name": "Thug", "position": [-4, 0, 0], "components": [
        {"type": "Animator"}, {"type": "NavMeshAgent"},
        {"type": "EnemyAI2", "gpm": "/Hub", "currentHealth": 100, "healthBar": "/Bar"}]},
      {"name": "Bar", "components": [{"type": "Slider", "maxValue": 100, "value": 100}]},
      {"name": "Walker", "position": [0, 0, -4], "components": [
        {"type": "Animator"}, {"type": "NavMeshAgent"},
        {"type": "DestroyGameObject", "cash": "/Walker/Cash", "myRoot": "/Walker", "clearDistance": 1000}],
      "children": [{"name": "Cash", "active": false}]})");
    // The three classes are read through pointers to their own fields, so one loop can check them
    // all. The pointers hold because no frame runs between taking them and the last check, so no
    // victim can be removed in between.
    struct Victim {
        const char* path;
        int* health;
        bool* detected;
        bool* dead;
    };
    EnemyAI& cop = *obj("/Cop").getComponent<EnemyAI>();
    EnemyAI2& thug = *obj("/Thug").getComponent<EnemyAI2>();
    DestroyGameObject& walker = *obj("/Walker").getComponent<DestroyGameObject>();
    const Victim victims[] = {
        {"/Cop", &cop.currentHealth, &cop.playerDetected, &cop.isDead},
        {"/Thug", &thug.currentHealth, &thug.playerDetected, &thug.isDead},
        {"/Walker", &walker.currentHealth, &walker.playerDetected, &walker.isDead}};
    for (const Victim& v : victims) {
        SCOPED_TRACE(v.path);
        Damageable* d = obj(v.path).getComponent<Damageable>();
        ASSERT_NE(d, nullptr);
        // The first blow must wound without killing, 100 - 10 = 90. The second takes exactly the
        // remaining 90, so health of exactly 0 has to count as dead.
        d->Damage(10);
        EXPECT_EQ(*v.health, 90);
        EXPECT_TRUE(*v.detected) << "a blow turns him on the hero";
        EXPECT_FALSE(*v.dead);
        d->Damage(90);
        EXPECT_TRUE(*v.dead);
    }
    EXPECT_EQ(GC::policeDeadCount, 1);
    // The thug and the walker make the 2, and the officer is counted apart from them.
    EXPECT_EQ(GC::civilianDeadCount, 2) << "the gang enemy counts as a civilian too";
    // One officer down lights the first star through the hub's wanted level.
    EXPECT_TRUE(obj("/S1").activeSelf());
    // Two more deaths followed the officer's, yet the second star stays dark: the two civilian
    // deaths are not enough to light it.
    EXPECT_FALSE(obj("/S2").activeSelf());
}

class AIHookTest : public test::RunStateFixture {};

// Death modes 0 and 1 raise the enemy count, while mode 2 does not.
TEST_F(AIHookTest, ThePackagesAIDeathsCountUnlessRagdollAlone) {
    loadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Anim", "components": [{"type": "HealthController"}, {"type": "AICharacter", "deathMode": 0}]},
        {"name": "Both", "components": [{"type": "HealthController"}, {"type": "AICharacter", "deathMode": 1}]},
        {"name": "Rag", "components": [{"type": "HealthController"}, {"type": "AICharacter", "deathMode": 2}]}]})");
    engine->frame();
    for (const char* who : {"/Anim", "/Both", "/Rag"}) {
        // Each one takes the same heavy blow twice, so a death counted per blow would give 4
        // instead of 2.
        obj(who).getComponent<HealthController>()->changeHealth(-500);
        obj(who).getComponent<HealthController>()->changeHealth(-500);
    }
    engine->frame();
    EXPECT_EQ(GC::enemyDeadCount, 2);
    EXPECT_EQ(GC::civilianDeadCount, 0);
    EXPECT_EQ(GC::policeDeadCount, 0);
    int lines = 0;
    // Adds 1 for each line whose text is exactly EnemyDead. The log must agree with the counter,
    // one line for each counted death.
    for (const auto& l : engine->log().lines()) lines += l.text == "EnemyDead";
    EXPECT_EQ(lines, 2);
}

TEST_F(AIHookTest, ThePackagesAIStandsStillWhileThePauseFlagIsUp) {
    loadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player", "position": [0, 0, 10]},
        {"name": "AI", "components": [{"type": "HealthController"}, {"type": "AICharacter"}]}]})");
    engine->frame();
    // The query must follow the flag at once in both directions, as no frame runs between setting
    // it and asking. The flag is static, so it is lowered again before the test ends.
    GC::pauseCheck = true;
    EXPECT_TRUE(AICharacter::movementPaused());
    GC::pauseCheck = false;
    EXPECT_FALSE(AICharacter::movementPaused());
}

}  // namespace
}  // namespace ct
