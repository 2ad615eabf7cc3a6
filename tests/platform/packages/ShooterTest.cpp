/*
 * Plays small combat scenes through the shooter components and checks movement, health, ammunition
 * and AI behaviour. A scene is loaded from JSON, input is held or component methods are called,
 * and frames of 0.02 s are run before positions, animator parameters and the HUD text are
 * compared. Damage passes from a weapon or a DamageRecord into HealthController, which reports a
 * death once per life. AICharacter's death hook and pause test are static, so they are shared
 * between tests and have to be cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/packages/AICharacter.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"

namespace ct {
namespace {

using test::expectNear;

class ShooterTest : public test::EngineFixture {
protected:
    // The hook and the pause test are static and may hold lambdas that refer to a test's local
    // variables. They are cleared before the base teardown so that nothing can call them once
    // those variables are gone.
    void TearDown() override {
        AICharacter::setDeathHook(nullptr);
        AICharacter::setPauseTest(nullptr);
        EngineFixture::TearDown();
    }
    // Ground, a wall at z = 10, the hero at the origin with a gun in his hand
    // and a second gun on his back, and a camera.
    void arena(const std::string& extraObjects = "") {
        // extraObjects is pasted into the objects array right after the hero, so a non-empty value
        // has to begin with a comma. An empty one still leaves valid JSON.
        loadScene(std::string(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
            {"name": "Wall", "position": [0, 1.5, 10], "components": [{"type": "BoxCollider", "size": [20, 3, 1]}]},
            {"name": "Cam", "rotation": [0, 0, 0]},
            {"name": "Hud", "components": [{"type": "Text"}]},
            {"name": "Hero", "tag": "Player", "components": [
                {"type": "CapsuleCollider", "center": [0, 1, 0]},
                {"type": "Animator"},
                {"type": "HealthController"},
                {"type": "ThirdPersonController", "cameraTransform": "/Cam"},
                {"type": "ShooterManager", "rightHand": "/Hero/Hand"},
                {"type": "AmmoManager", "ammoText": "/Hud"}],
             "children": [{"name": "Hand", "position": [0.3, 1.2, 0.2]},
                          {"name": "Pistol", "position": [0, 0, 0.2], "components": [{"type": "ShooterWeapon",
                              "weaponName": "Handgun", "ammo": 2, "clipSize": 8, "reserveAmmo": 20, "fireRate": 0.5,
                              "reloadTime": 1, "damage": {"damageValue": 25}}]}]})") +
                  extraObjects + "]}");
    }
    GameObject& hero() { return obj("/Hero"); }
    HealthController& health(const std::string& p = "/Hero") {
        return *obj(p).getComponent<HealthController>();
    }
    void run(double s) {
        // Rounding keeps the frame count right when a product such as 0.6 * 50 is not exact in
        // floating point, where truncation could lose a frame.
        for (long i = 0, n = std::lround(s * 50); i < n; ++i) engine->frame(0.02);
    }
};

TEST_F(ShooterTest, HeroWalksOnInputRelativeToTheCameraAndStopsAtWalls) {
    arena();
    Input::get().holdAxis("Vertical", 1);
    run(1.0);
    // One second at the running speed of 5 m/s, the same figure the animator's Speed parameter
    // shows below.
    expectNear(hero().transform().position(), {0, 0, 5}, 0.2f);
    expectNear(hero().transform().forward(), {0, 0, 1}, 0.05f);
    EXPECT_TRUE(hero().getComponent<ThirdPersonController>()->isGrounded());
    EXPECT_NEAR(hero().getComponent<Animator>()->getFloat("Speed"), 5.0f, 1e-3);
    // The wall's face is at z = 9.5; he stops his radius short of it.
    run(2.0);
    EXPECT_NEAR(hero().transform().position().z, 9.15f, 0.1f);

    // Stick right with the camera turned to face +X walks him towards -Z.
    obj("/Cam").transform().setEulerAngles({0, 90, 0});
    Input::get().holdAxis("Vertical", 0);
    Input::get().holdAxis("Horizontal", 1);
    run(1.0);
    // He starts from about 9.15 and covers 5 m in the second, which gives 4.15. x stays at 0
    // because the camera's right is now straight along -Z.
    EXPECT_NEAR(hero().transform().position().z, 4.15f, 0.3f);
    EXPECT_NEAR(hero().transform().position().x, 0.0f, 0.1f);
    // Half stick walks.
    Input::get().holdAxis("Horizontal", 0.25f);
    // A single frame is enough for Speed to fall from 5 to 1, so the parameter follows the stick
    // without a slow blend.
    engine->frame(0.02);
    EXPECT_NEAR(hero().getComponent<Animator>()->getFloat("Speed"), 1.0f, 1e-3);
}

// This hero has no camera set, and a horizontal input of 1 moves him along world +X. He starts
// 0.05 above the ground, so the first half second lets him settle before the distance is measured.
TEST_F(ShooterTest, HeroWithARigidBodyWalksByItsVelocity) {
    loadScene(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
        {"name": "Hero", "position": [0, 0.05, 0], "components": [
            {"type": "Rigidbody", "mass": 70, "freezeRotation": true},
            {"type": "CapsuleCollider", "center": [0, 1, 0]},
            {"type": "ThirdPersonController"}]}]})");
    run(0.5);
    Input::get().holdAxis("Horizontal", 1);
    run(1.0);
    GameObject& h = obj("/Hero");
    EXPECT_NEAR(h.transform().position().x, 5.0f, 0.3f);
    EXPECT_NEAR(h.transform().position().z, 0.0f, 0.05f);
    EXPECT_GT(h.transform().forward().x, 0.95f);
    EXPECT_TRUE(h.getComponent<ThirdPersonController>()->isGrounded());
    Input::get().holdAxis("Horizontal", 0);
    run(0.5);
    // Letting go of the stick has to brake the body within half a second; otherwise it would slide
    // on with the velocity it was given.
    EXPECT_LT(glm::length(h.getComponent<Rigidbody>()->velocity()), 0.1f);
}

TEST_F(ShooterTest, DamageRecordsLowerHealthAndDeathHappensOnce) {
    arena();
    int deaths = 0;
    health().addDeathListener(*hero().getComponent<ShooterManager>(),
                              [&](HealthController&) { ++deaths; });
    DamageRecord hit;
    hit.damageValue = 30;
    auto* ctl = hero().getComponent<ThirdPersonController>();
    ctl->takeDamage(hit);
    EXPECT_FLOAT_EQ(health().currentHealth, 70.0f);
    ASSERT_EQ(health().damageTaken().size(), 1u);
    EXPECT_EQ(health().damageTaken()[0].damageValue, 30);
    // From 70 the hits lead to 40, 10 and 0, where the third would have gone to -20. The fourth
    // strikes a hero who is already dead and must not count as another death.
    for (int i = 0; i < 4; ++i) ctl->takeDamage(hit);
    EXPECT_FLOAT_EQ(health().currentHealth, 0.0f);  // never below 0
    EXPECT_TRUE(health().isDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(hero().getComponent<Animator>()->getBool("isDead"));
    // A dead hero does not walk.
    Input::get().holdAxis("Vertical", 1);
    run(0.5);
    expectNear(hero().transform().position(), {0, 0, 0}, 0.01f);
    // A reset brings him back for another death.
    health().resetHealth();
    // Takes off exactly the full 100, so reaching 0 is enough to die, and the listener added
    // before the reset is still called.
    health().changeHealth(-100);
    EXPECT_EQ(deaths, 2);
}

TEST_F(ShooterTest, WeaponsCarryLoadedAmmoAndTheManagerRefreshesTheCounter) {
    arena(R"(, {"name": "Dummy", "position": [0, 0, 6], "components": [
        {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "HealthController"}]})");
    ShooterManager& sm = *hero().getComponent<ShooterManager>();
    // The reference is taken before the weapon is equipped, because equipping moves the pistol
    // under the hand and this path no longer finds it.
    GameObject& pistol = obj("/Hero/Pistol");
    sm.setRightHandWeapon(&pistol);
    EXPECT_EQ(pistol.parent(), &obj("/Hero/Hand"));
    EXPECT_EQ(sm.currentWeapon(), pistol.getComponent<ShooterWeapon>());
    EXPECT_EQ(obj("/Hud").getComponent<Text>()->text, "2 / 20");

    EXPECT_TRUE(sm.shoot());
    EXPECT_FALSE(sm.shoot());  // not ready again for 0.5 s
    EXPECT_FLOAT_EQ(health("/Dummy").currentHealth, 75.0f);
    EXPECT_EQ(obj("/Hud").getComponent<Text>()->text, "1 / 20");
    // Just over the 0.5 s fire interval, so the weapon is ready again.
    run(0.6);
    EXPECT_TRUE(sm.shoot());
    EXPECT_FLOAT_EQ(health("/Dummy").currentHealth, 50.0f);
    // Empty: no shot until the reload from the reserve is done.
    ShooterWeapon& w = *pistol.getComponent<ShooterWeapon>();
    EXPECT_EQ(w.ammo, 0);
    // No reload was asked for: the shot that emptied the weapon started it.
    EXPECT_TRUE(w.isReloading());
    // The reload takes 1 s. After 0.6 s shooting still fails, and after 1.2 s the clip of 8 has
    // been filled from the reserve, leaving 20 - 8 = 12.
    run(0.6);
    EXPECT_FALSE(sm.shoot());
    run(0.6);
    EXPECT_EQ(w.ammo, 8);
    EXPECT_EQ(w.reserveAmmo, 12);

    // Scripts write the loaded bullets and ask for the totals.
    w.ammo = 10008;
    // Writing the ammo field directly needs this call before the totals and the HUD text are
    // compared. The total is loaded plus reserve: 10008 + 12 = 10020.
    hero().getComponent<AmmoManager>()->updateTotalAmmo();
    EXPECT_EQ(hero().getComponent<AmmoManager>()->weaponTotal("Handgun"), 10020);
    EXPECT_EQ(obj("/Hud").getComponent<Text>()->text, "10008 / 12");

    // Bare hands: an object without a weapon leaves him unarmed and the counter blank.
    sm.setRightHandWeapon(&obj("/Hero/Hand"));
    EXPECT_EQ(sm.currentWeapon(), nullptr);
    EXPECT_FALSE(sm.shoot());
    EXPECT_EQ(obj("/Hud").getComponent<Text>()->text, "");

    // Aiming is reported at once, without a frame, and even though he holds no weapon.
    sm.setAlwaysAim(true);
    EXPECT_TRUE(sm.isAiming());
}

// An AI gunman 8 m in front of the hero, facing him.
const char* kGunman =
    R"(, {"name": "Gunman", "position": [0, 0, 8], "rotation": [0, 180, 0], "components": [
        {"type": "CapsuleCollider", "center": [0, 1, 0]}, {"type": "Animator"}, {"type": "HealthController"},
        {"type": "AICharacter", "weapon": "/Gunman/Rifle", "stopDistance": 3, "attackRange": 4, "deathMode": MODE}],
     "children": [{"name": "Rifle", "components": [{"type": "ShooterWeapon", "ammo": 100, "clipSize": 100,
                                                    "fireRate": 1, "damage": {"damageValue": 10}}]},
                  {"name": "Arm", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                                                 {"type": "BoxCollider", "center": [0, 1, 0]}]}]})";

// Fills in the death mode as a bare JSON number. The search is case-sensitive, so it passes over
// the key deathMode and finds the 4-letter placeholder MODE.
std::string gunman(int mode) {
    std::string s = kGunman;
    s.replace(s.find("MODE"), 4, std::to_string(mode));
    return s;
}

TEST_F(ShooterTest, AICharacterSeesApproachesAndShoots) {
    arena(gunman(0));
    AICharacter& ai = *obj("/Gunman").getComponent<AICharacter>();
    run(0.1);
    EXPECT_TRUE(ai.canSeeTarget());
    EXPECT_TRUE(obj("/Gunman").getComponent<Animator>()->getBool("playerDetected"));
    run(1.0);
    // After 1.1 s he has come 2.75 m from z = 8, a pace of 2.5 m/s.
    EXPECT_NEAR(obj("/Gunman").transform().position().z, 5.25f, 0.05f);
    run(2.0);
    EXPECT_NEAR(obj("/Gunman").transform().position().z, 3.0f, 0.05f);  // stops at its distance
    EXPECT_TRUE(obj("/Gunman").getComponent<Animator>()->getBool("isClose"));
    // His attack range of 4 is longer than his stop distance of 3, so he is able to fire before he
    // comes to a halt.
    EXPECT_LT(health().currentHealth, 100.0f);  // in range, it shoots
}

TEST_F(ShooterTest, AICharacterDoesNotSeeBehindItOrThroughWalls) {
    arena(
        R"(, {"name": "Back", "position": [0, 0, 8], "components": [{"type": "HealthController"}, {"type": "AICharacter"}]},
        {"name": "Screen", "position": [0, 1.5, -4], "components": [{"type": "BoxCollider", "size": [4, 3, 0.5]}]},
        {"name": "Hidden", "position": [0, 0, -8], "rotation": [0, 0, 0], "components": [{"type": "HealthController"}, {"type": "AICharacter"}]})");
    run(0.5);
    EXPECT_FALSE(obj("/Back").getComponent<AICharacter>()->canSeeTarget());  // faces away
    // Faces the hero, but the screen stands between them.
    EXPECT_FALSE(obj("/Hidden").getComponent<AICharacter>()->canSeeTarget());
    // A target that is not seen is not approached either.
    expectNear(obj("/Back").transform().position(), {0, 0, 8}, 1e-4f);
}

TEST_F(ShooterTest, PauseTestAndZeroTimeScaleSkipMovement) {
    arena(gunman(0));
    bool paused = true;
    // The lambda reads paused by reference, so changing the variable below ends the pause without
    // setting a new test.
    AICharacter::setPauseTest([&] { return paused; });
    run(1.0);
    expectNear(obj("/Gunman").transform().position(), {0, 0, 8}, 1e-4f);
    paused = false;
    run(0.5);
    // Half a second at 2.5 m/s takes him to about 6.75, so he moves as soon as the test returns
    // false.
    EXPECT_LT(obj("/Gunman").transform().position().z, 7.0f);
    const glm::vec3 at = obj("/Gunman").transform().position();
    // The pause test now returns false, so the time scale alone has to hold him.
    engine->setTimeScale(0);
    run(1.0);
    expectNear(obj("/Gunman").transform().position(), at, 1e-4f);
}

TEST_F(ShooterTest, DeathModesFeedTheHookOnceAndRagdollAsAsked) {
    struct Case {
        int mode;
        bool byAnimation;
        bool ragdollAtOnce;
        bool ragdollLater;
    };
    // Mode 0 dies by animation and never turns into a ragdoll, mode 1 plays the animation first
    // and turns later, and mode 2 is a ragdoll at once and does not count as dying by animation.
    const Case cases[] = {{0, true, false, false}, {1, true, false, true}, {2, false, true, true}};
    for (const Case& c : cases) {
        arena(gunman(c.mode));
        int hooks = 0, kills = 0;
        AICharacter::setDeathHook([&](AICharacter& ai) {
            ++hooks;
            if (ai.diesByAnimation()) ++kills;
            // The hook runs before the package sets the death parameter.
            EXPECT_FALSE(ai.getComponent<Animator>()->getBool("isDead"));
        });
        AICharacter& ai = *obj("/Gunman").getComponent<AICharacter>();
        Rigidbody& arm = *obj("/Gunman/Arm").getComponent<Rigidbody>();
        run(0.1);
        health("/Gunman").changeHealth(-150);
        // He is already dead from the loss of 150. This change and the damage record after it must
        // not run the hook a second time.
        health("/Gunman").changeHealth(-10);
        DamageRecord more;
        health("/Gunman").takeDamage(more);
        EXPECT_EQ(hooks, 1) << c.mode;
        EXPECT_EQ(kills, c.byAnimation ? 1 : 0) << c.mode;
        EXPECT_TRUE(ai.isDead());
        EXPECT_TRUE(obj("/Gunman").getComponent<Animator>()->getBool("isDead"));
        EXPECT_EQ(ai.isRagdoll(), c.ragdollAtOnce) << c.mode;
        // The arm starts kinematic, so losing that flag shows that the ragdoll has handed the body
        // over to physics.
        EXPECT_EQ(!arm.isKinematic(), c.ragdollAtOnce) << c.mode;
        // Long enough for mode 1 to pass from its animation to the ragdoll, while mode 0 must
        // still be unchanged.
        run(2.0);
        EXPECT_EQ(ai.isRagdoll(), c.ragdollLater) << c.mode;
        EXPECT_EQ(!arm.isKinematic(), c.ragdollLater) << c.mode;
        // A dead gunman neither walks nor shoots.
        const float hp = health().currentHealth;
        const glm::vec3 at = obj("/Gunman").transform().position();
        run(2.0);
        EXPECT_FLOAT_EQ(health().currentHealth, hp);
        // Position is compared only without a ragdoll, since physics may move a ragdoll's bodies.
        if (!c.ragdollLater) expectNear(obj("/Gunman").transform().position(), at, 1e-4f);
        // The hook refers to this pass's counters, which go out of scope here, so it has to be
        // removed before the next pass.
        AICharacter::setDeathHook(nullptr);
    }
}

}  // namespace
}  // namespace ct
