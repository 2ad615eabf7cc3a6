/*
 * Tests how a homing missile picks a target, follows it, explodes and cleans up after itself, then
 * fires it from the hero's button in the real city. The target is chosen at launch among objects
 * tagged "target", so a scene must be complete before fire is called. After a hit the missile
 * breaks up in stages: the model goes at once, the explosion is left at the root of the scene for
 * 3 s, and the missile object itself lasts 5 s. Sounds are counted from the audio log, which shows
 * launches and blasts apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arsenal/HomingMissile.h"
#include "arsenal/OfficerJson.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

// A hub for the officers, and whatever each case adds: people tagged
// "target" (their root at the middle of the body, where a missile aims),
// walls; missiles are placed from assets/templates/HomingMissile.json.
class HomingMissileTest : public test::RunStateFixture {
protected:
    // The extra text is pasted straight after the hub's entry, so each piece has to begin with its
    // own comma, as person and wall do.
    void build(const std::string& extra) {
        loadScene(R"({"objects": [
            )" + test::hubJson(-80) +
                  extra + "]}");
        engine->frame(0.0);
    }
    static std::string person(const std::string& n, glm::vec3 at, const std::string& more = "") {
        return ", " + test::officerJson(n, at, "target", 0.0f, more);
    }
    static std::string wall(const std::string& n, const std::string& tag, float z) {
        return R"(, {"name": ")" + n + R"(", "tag": ")" + tag + R"(", "position": [0, 1, )" +
               std::to_string(z) +
               R"(], "components": [{"type": "BoxCollider", "size": [20, 6, 1]}]})";
    }
    // Returns the component as soon as the missile is made, without running a frame. The reference
    // must not be used once the missile has been destroyed.
    HomingMissile& fire(glm::vec3 at = {0, 1, 0}, glm::quat facing = glm::quat(1, 0, 0, 0)) {
        GameObject* m = engine->instantiate(Prefab{"HomingMissile"}, at, facing);
        EXPECT_NE(m, nullptr);
        return *m->getComponent<HomingMissile>();
    }
    EnemyAI& ai(const std::string& n) { return *obj("/" + n).getComponent<EnemyAI>(); }
    int booms() { return AudioSystem::of(*engine).countPlays("explosion.wav"); }
};

TEST_F(HomingMissileTest, LocksOntoTheNearestTargetWithinTenMetres) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, glm::vec3>> targets;
        const char* locked;  // "" for none
    };
    // The last two rows close in on the 10 m limit: 9.9 m is locked and 11 m is not.
    const std::vector<Case> cases = {
        {"nearer of two", {{"Nine", {9, 0, 0}}, {"Three", {0, 0, 3}}}, "/Three"},
        {"a tie keeps the first listed", {{"East", {4, 0, 0}}, {"West", {-4, 0, 0}}}, "/East"},
        {"alone at 11 m", {{"Eleven", {0, 0, 11}}}, ""},
        {"just inside 10 m", {{"NinePointNine", {0, 0, 9.9f}}}, "/NinePointNine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string extra;
        // Raising the person by 1 m puts the root level with the missile, so the distances in the
        // table are the true ones.
        for (auto& [n, at] : c.targets) extra += person(n, at + glm::vec3(0, 1, 0));
        build(extra);
        // The audio log carries over from one scene to the next within a test, so the count is
        // compared with its value before this launch.
        const int launches = AudioSystem::of(*engine).countPlays("missile_launch.wav");
        HomingMissile& m = fire();
        EXPECT_EQ(m.target.get(), *c.locked ? &obj(c.locked) : nullptr);
        EXPECT_EQ(AudioSystem::of(*engine).countPlays("missile_launch.wav"), launches + 1);
    }
}

TEST_F(HomingMissileTest, HitsAMovingTargetAndExplodesThere) {
    // Off to the side and walking away across the missile's nose.
    build(person("Runner", {2, 1, 7},
                 R"(, {"type": "AutoMover", "moveSpeed": [4, 0, 0], "worldSpace": true})"));
    HomingMissile& m = fire();
    GameObject& missile = m.gameObject();
    ASSERT_EQ(m.target.get(), &obj("/Runner"));
    double hitAt = -1;
    // Runs at most 60 frames and stops at the first one that shows the hit, so the times below are
    // counted from the hit and not from the launch.
    for (int i = 0; i < 60 && hitAt < 0; ++i) {
        engine->frame();
        if (m.hasExploded()) hitAt = engine->time();
    }
    EXPECT_TRUE(m.hasExploded());
    EXPECT_TRUE(ai("Runner").isDead) << "100 damage";
    EXPECT_EQ(booms(), 1);
    GameObject* fx = engine->find("/Explosion");
    ASSERT_NE(fx, nullptr) << "the explosion leaves the missile";
    EXPECT_TRUE(fx->activeInHierarchy());
    EXPECT_LT(glm::distance(fx->transform().position(), obj("/Runner").transform().position()),
              3.0f);
    EXPECT_EQ(engine->find("/HomingMissile/Model"), nullptr);
    EXPECT_LT(hitAt, 0.3) << "straight in, no circling";
    // The first wait ends 3.05 s after the hit and the second 5.05 s after it, each just past one
    // of the two removals.
    engine->runSeconds(3.05);
    EXPECT_EQ(engine->find("/Explosion"), nullptr) << "3 s after the hit";
    EXPECT_TRUE(engine->isLive(missile));
    engine->runSeconds(2.0);
    EXPECT_EQ(engine->find("/HomingMissile"), nullptr) << "5 s after the hit";
    EXPECT_EQ(booms(), 1);
}

TEST_F(HomingMissileTest, WallsTaggedFinishStopItOthersDoNot) {
    struct Case {
        const char* tag;
        bool explodes;
    };
    for (const Case& c : {Case{"Finish", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        // A target behind the wall draws the missile into it and stays unhurt.
        build(wall("Wall", c.tag, 5) + person("Behind", {0, 1, 8}));
        const int before = booms();
        HomingMissile& m = fire();
        // Half a second is ample for the 4.5 m to the wall, as a free missile covers more than 50
        // m in its first second. The untagged wall must therefore hold the missile back without
        // setting it off.
        engine->runSeconds(0.5);
        EXPECT_EQ(m.hasExploded(), c.explodes);
        EXPECT_EQ(booms() - before, c.explodes ? 1 : 0);
        EXPECT_EQ(ai("Behind").currentHealth, 100);
    }
}

TEST_F(HomingMissileTest, WithNothingToChaseItFliesOnAndGoesAfterTenSeconds) {
    build("");
    // Launched 30 degrees off the z axis, so that the turn towards the world's forward can be
    // seen.
    HomingMissile& m = fire({0, 1, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    GameObject& missile = m.gameObject();
    engine->runSeconds(1.0);
    EXPECT_GT(glm::length(missile.transform().position()), 50.0f);
    EXPECT_GT(glm::dot(missile.transform().forward(), glm::vec3(0, 0, 1)), 0.999f)
        << "turned to the world's forward";
    // Brings the flight to 10.1 s, just past its 10 s life. It ends without an explosion, since
    // nothing was hit.
    engine->runSeconds(9.1);
    EXPECT_EQ(engine->find("/HomingMissile"), nullptr);
    EXPECT_EQ(booms(), 0);
}

// The hero fires from the real city at an officer marked as a target.
class MissileLaunchTest : public test::GamePlayFixture {};

TEST_F(MissileLaunchTest, TheMissileButtonFiresOneThatFindsAMarkedOfficer) {
    start(2);
    press(kObjOk);
    engine->runSeconds(2.1);
    GameObject& hero = *gpm().player;
    // Forward crossed with up gives a level direction to the side. With 7 m ahead and 2 m across,
    // the officer is about 7.3 m away, inside the 10 m lock range but off the line of fire.
    const glm::vec3 side = glm::cross(hero.transform().forward(), glm::vec3(0, 1, 0));
    GameObject* officer = engine->instantiate(
        Prefab{"Officer"},
        hero.transform().position() + hero.transform().forward() * 7.0f + side * 2.0f,
        hero.transform().rotation());
    ASSERT_NE(officer, nullptr);
    // Missiles look for the "target" tag, which the officer must have before the button is pressed
    // because the lock is made at launch.
    officer->setTag("target");
    engine->frame();
    const std::string btn = "/HUD/MainCanvas/PlayerControls/MissileBtn";
    press(btn);
    press(btn);  // reloading: no second missile
    EXPECT_EQ(AudioSystem::of(*engine).countPlays("missile_launch.wav"), 1);
    engine->runSeconds(1.0);
    EXPECT_TRUE(officer->getComponent<EnemyAI>()->isDead);
    EXPECT_EQ(AudioSystem::of(*engine).countPlays("explosion.wav"), 1);
    // Two seconds have now passed since the first press, more than the 1.5 s reload.
    engine->runSeconds(1.0);
    press(btn);
    EXPECT_EQ(AudioSystem::of(*engine).countPlays("missile_launch.wav"), 2)
        << "reloaded after 1.5 s";
}

}  // namespace
}  // namespace ct
