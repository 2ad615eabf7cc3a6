#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ParticleCollisionListener.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ParticleLog : public Component, public ParticleCollisionListener {
public:
    std::vector<std::string> hits;
    static void reflect(TypeBuilder<ParticleLog>&) {}
    void onParticleCollision(GameObject& other) override { hits.push_back(other.name()); }
};

class ParticleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        types().add<ParticleLog>("TestParticleLog");
        engine->emptyScene();
    }
    ParticleSystem& emitter(const std::string& name) {
        GameObject& o = engine->createObject(name);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.startLifetime = 100.0f;
        ps.coneAngle = 0.0f;
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateUntilStoppedThenDiesOut) {
    ParticleSystem& ps = emitter("Smoke");
    ps.emissionRate = 30.0f;
    ps.startLifetime = 0.5f;
    engine->runSeconds(1.0);
    // Half a second of life at 30 a second: about 15 alive at any time.
    EXPECT_NEAR(ps.particleCount(), 15, 2);
    EXPECT_TRUE(ps.isAlive());
    // Rate 0 (a missile's smoke when it explodes): the trail thins out and dies.
    ps.emissionRate = 0.0f;
    engine->runSeconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isAlive());  // still playing, though nothing comes out
    ps.stop();
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(ParticleTest, OneShotEndsByItself) {
    ParticleSystem& ps = emitter("Burst");
    ps.looping = false;
    ps.duration = 0.5f;
    ps.emissionRate = 100.0f;
    ps.startLifetime = 1.0f;
    engine->runSeconds(0.6);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 50, 2);
    EXPECT_TRUE(ps.isAlive());
    engine->runSeconds(1.0);
    EXPECT_FALSE(ps.isAlive());
}

// A rate set in code beyond what a float-to-int cast survives fills the
// system to its cap and no further.
TEST_F(ParticleTest, AHugeRateFillsToTheCapOnly) {
    ParticleSystem& ps = emitter("Flood");
    ps.emissionRate = 1e30f;
    ps.maxParticles = 40;
    engine->runSeconds(0.1);
    EXPECT_EQ(ps.particleCount(), 40);
    engine->runSeconds(0.1);
    EXPECT_EQ(ps.particleCount(), 40);
}

// Fire that hurts: particles striking a collider reach the scripts of the
// struck object and of its body, and the system's own scripts hear what it hit.
TEST_F(ParticleTest, CollisionsReachStruckObjectAndItsBody) {
    GameObject& enemy = engine->createObject("Enemy");
    enemy.transform().setPosition({0, 0, 5});
    auto& rb = enemy.addComponent<Rigidbody>();
    rb.setKinematic(true);
    auto& enemyLog = enemy.addComponent<ParticleLog>();
    GameObject& torso = engine->createObject("Torso", &enemy);
    torso.addComponent<BoxCollider>().setSize({2, 2, 1});
    auto& torsoLog = torso.addComponent<ParticleLog>();
    GameObject& wall = engine->createObject("Wall");
    wall.transform().setPosition({10, 0, 5});
    wall.addComponent<BoxCollider>().setSize({2, 2, 1});
    auto& wallLog = wall.addComponent<ParticleLog>();

    ParticleSystem& fire = emitter("Fire");
    auto& fireLog = fire.gameObject().addComponent<ParticleLog>();
    fire.collision = true;
    fire.emissionRate = 20.0f;
    fire.startSpeed = 20.0f;
    fire.bounce = 0.0f;
    fire.lifetimeLoss = 1.0f;  // a particle that strikes is spent
    engine->runSeconds(1.0);
    ASSERT_GE(torsoLog.hits.size(), 15u);
    EXPECT_EQ(torsoLog.hits.front(), "Fire");
    EXPECT_EQ(enemyLog.hits.size(), torsoLog.hits.size());
    EXPECT_EQ(fireLog.hits.size(), torsoLog.hits.size());
    EXPECT_EQ(fireLog.hits.front(), "Torso");
    EXPECT_TRUE(wallLog.hits.empty());
    // Spent particles are gone; none got through.
    for (const auto& p : fire.particles()) EXPECT_LT(p.position.z, 4.5f);
    // Without collision the particles fly through.
    size_t before = torsoLog.hits.size();
    fire.collision = false;
    engine->runSeconds(0.5);
    EXPECT_EQ(torsoLog.hits.size(), before);
    EXPECT_EQ(errorCount(), 0u);
}

}  // namespace
}  // namespace ct::test
