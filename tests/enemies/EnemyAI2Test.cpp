/*
 * Plays out a thug's fight, death and sinking in a small scene built from JSON that holds the
 * thug, a hero, a fist hit box and a disabled hub. SetUp loads the scene afresh for each test,
 * which then acts on the thug through touch or by calling Damage and die directly. Results are
 * read from the component's own fields, the global counters in GameConstants and the audio event
 * log. Time moves only when a test runs frames, so the delays are measured in engine time.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/ui/Slider.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

class EnemyAI2Test : public test::RunStateFixture {
protected:
    void SetUp() override {
        RunStateFixture::SetUp();
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "arrow": ["/Arrow"], "stars": ["/S1", "/S2", "/S3", "/S4", "/S5"]}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt"}]},
            {"name": "S1", "active": false}, {"name": "S2", "active": false}, {"name": "S3", "active": false},
            {"name": "S4", "active": false}, {"name": "S5", "active": false},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 20], "components": [
              {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
              {"type": "Rigidbody", "isKinematic": true}]},
            {"name": "Fist", "position": [0, 50, 0], "children": [{"name": "hitBox", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.3, 0.3]},
                {"type": "Rigidbody", "isKinematic": true}]}]},
            {"name": "Thug", "position": [0, 0, 0], "components": [
              {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.45, "height": 1.9, "center": [0, 0.95, 0]},
              {"type": "Animator"}, {"type": "NavMeshAgent"},
              {"type": "EnemyAI2", "gpm": "/Hub", "currentHealth": 100, "deathSound": "/Thug/Cry",
               "healthBar": "/Thug/Bar", "stopDistance": 1.5}],
             "children": [
               {"name": "Body", "components": [{"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}]},
               {"name": "Cry", "components": [{"type": "AudioSource", "clip": "civilian_death.wav", "playOnAwake": false}]},
               {"name": "Bar", "components": [{"type": "Slider", "maxValue": 100, "value": 100}]}]}
        ]})");
        engine->frame(0.0);
    }
    EnemyAI2& thug() { return *obj("/Thug").getComponent<EnemyAI2>(); }
    // Contact is made through physics and not by a direct call. The object is put at (0, 1, 0),
    // inside the thug's trigger capsule, which reaches from the ground to 1.9 m, and stays there
    // for one fixed step. It then goes back for a second step, so that the overlap ends and the
    // next call counts as a new entry.
    void touch(const std::string& what) {
        GameObject& o = obj(what);
        const glm::vec3 back = o.transform().position();
        o.transform().setPosition({0, 1, 0});
        engine->frame(Engine::kFixedStep);
        o.transform().setPosition(back);
        engine->frame(Engine::kFixedStep);
    }
    // Adds up the audio events that came from the thug's Cry child, so a death counted twice would
    // show up here as a second cry.
    int cries() {
        int n = 0;
        for (auto& e : AudioSystem::of(*engine).events()) n += e.source == "/Thug/Cry";
        return n;
    }
};

// Four blows take 88 of the 100, or 22 apiece, which leaves 12 on both the field and the bar. The
// fifth would bring it to -10, and the thug dies.
TEST_F(EnemyAI2Test, BlowsLowerHealthAndBarAndTheFifthKills) {
    for (int i = 0; i < 4; ++i) touch("/Fist/hitBox");
    EXPECT_EQ(thug().currentHealth, 12);
    EXPECT_FLOAT_EQ(obj("/Thug/Bar").getComponent<Slider>()->value, 12.0f);
    EXPECT_TRUE(thug().playerDetected);
    EXPECT_FALSE(thug().isDead);
    touch("/Fist/hitBox");
    EXPECT_TRUE(thug().isDead);
    EXPECT_EQ(GC::enemyDeadCount, 1);
    EXPECT_EQ(GC::civilianDeadCount, 1) << "a gang death also counts for the stars";
    EXPECT_EQ(cries(), 1);
    EXPECT_TRUE(obj("/Thug").getComponent<Animator>()->getBool("isDead"));
    thug().Damage(50);
    thug().die();
    EXPECT_EQ(GC::enemyDeadCount, 1) << "counted once";
    EXPECT_EQ(cries(), 1);
}

TEST_F(EnemyAI2Test, TheHeroNoticedByTouchAndChasedWhenClose) {
    EXPECT_FALSE(thug().playerDetected);
    touch("/Hero");
    EXPECT_TRUE(thug().playerDetected);
    EXPECT_EQ(thug().currentHealth, 100) << "a touch by the hero's body is no blow";
    // The hero stands exactly at the thug's stopDistance of 1.5, so the limit itself counts as
    // close.
    obj("/Hero").transform().setPosition({0, 0, 1.5f});
    engine->frame();
    EXPECT_TRUE(obj("/Thug").getComponent<Animator>()->getBool("isClose"));
}

TEST_F(EnemyAI2Test, TheBodySinksThenGoes) {
    thug().Damage(100);
    ASSERT_TRUE(thug().isDead);
    // Sinking begins 3 s after death, and 3.1 s lands just past that. The later 1.0 s and 2.0 s
    // bring the clock to 6.1 s, just past the end of the body at 3 + 3 = 6 s.
    engine->runSeconds(3.1);
    EXPECT_TRUE(thug().isSinking);
    EXPECT_TRUE(obj("/Thug").getComponent<NavMeshAgent>()->isStopped);
    const float y = obj("/Thug").transform().position().y;
    engine->runSeconds(1.0);
    EXPECT_LT(obj("/Thug").transform().position().y, y - 2.0f);
    engine->runSeconds(2.0);
    EXPECT_EQ(engine->find("/Thug"), nullptr) << "destroyed 3 s after it began to sink";
}

TEST_F(EnemyAI2Test, AMissingBarIsLoggedAndTheBlowStillLands) {
    thug().healthBar = nullptr;
    thug().Damage(100);
    EXPECT_TRUE(thug().isDead);
    EXPECT_EQ(GC::enemyDeadCount, 1);
    EXPECT_NE(errors().find("healthBar"), std::string::npos) << errors();
}

}  // namespace
}  // namespace ct
