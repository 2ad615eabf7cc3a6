/*
 * Spawns the officer and gangster templates into a scene that holds only a hub and its props, and
 * checks that they work without the hand wiring the other enemy tests use. Each character goes in
 * under the system object through spawn, is hurt by a direct call, and is then judged by the
 * global counters and an empty error log.
 */
#include <gtest/gtest.h>

#include "arsenal/MuzzleFire.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "mission/GamePlayManager.h"
#include "support/RunStateFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// The officer and the gangster as police cars and levels copy them in.
class EnemyTemplatesTest : public test::RunStateFixture {
protected:
    void SetUp() override {
        RunStateFixture::SetUp();
        loadScene(R"({"objects": [
            {"name": "Hub", "components": [{"type": "GamePlayManager", "enabled": false, "player": "/Hero",
              "copDeathSound": "/Cry", "arrow": ["/Arrow"], "stars": ["/S1", "/S2", "/S3", "/S4", "/S5"]}]},
            {"name": "Cry", "components": [{"type": "AudioSource", "clip": "cop_death.wav", "playOnAwake": false}]},
            {"name": "Arrow", "components": [{"type": "MyLookAt", "target": "/Hero"}]},
            {"name": "S1"}, {"name": "S2"}, {"name": "S3"}, {"name": "S4"}, {"name": "S5"},
            {"name": "Hero", "tag": "Player", "position": [0, 0, 6]},
            {"name": "system", "tag": "system"}]})");
        engine->frame(0.0);
    }
    // The quaternion is given with w first, so (1, 0, 0, 0) means no rotation. The frame after the
    // copy lets the new object run once before the test touches it.
    GameObject& spawn(const std::string& name, const glm::vec3& at) {
        GameObject* o =
            engine->instantiate(Prefab{name}, at, glm::quat(1, 0, 0, 0), &obj("/system"));
        EXPECT_NE(o, nullptr) << errors();
        engine->frame();
        return *o;
    }
};

TEST_F(EnemyTemplatesTest, AnOfficerPairFromTheTemplateShootsAndDies) {
    GameObject& a = spawn("Officer", {0, 0, 0});
    GameObject& b = spawn("Officer", {2, 0, 0});
    EXPECT_EQ(a.tag(), "Enemy");
    EnemyAI& cop = *a.getComponent<EnemyAI>();
    // Each officer can be linked only when both exist, so the pair is joined by hand after the two
    // spawns.
    cop.partner = &b;
    b.getComponent<EnemyAI>()->partner = &a;
    cop.playerDetected = true;
    engine->runSeconds(1.1);
    EXPECT_TRUE(cop.muzzleFire->shouldShow);
    EXPECT_LT(GC::policeDeadCount, 1);
    cop.Damage(100);
    EXPECT_TRUE(cop.isDead);
    EXPECT_EQ(GC::policeDeadCount, 1);
    EXPECT_FALSE(cop.muzzleFire->shouldShow);
    EXPECT_EQ(errorCount(), 0u) << errors();
}

TEST_F(EnemyTemplatesTest, AGangsterFromTheTemplateFindsTheHubAndCounts) {
    GameObject& g = spawn("Gangster", {0, 0, 0});
    EnemyAI2& thug = *g.getComponent<EnemyAI2>();
    // The test never sets gpm, so the gangster must have found the hub in the scene by itself.
    EXPECT_EQ(thug.gpm.get(), obj("/Hub").getComponent<GamePlayManager>());
    thug.Damage(100);
    EXPECT_EQ(GC::enemyDeadCount, 1);
    EXPECT_EQ(errorCount(), 0u) << errors();
}

}  // namespace
}  // namespace ct
