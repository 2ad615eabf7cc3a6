#include <gtest/gtest.h>

#include <cmath>

#include "app/autoplay/LevelBotFixture.h"
#include "enemies/EnemyAI2.h"
#include "platform/nav/NavMeshAgent.h"

namespace ct::test {

using LevelBotFightTest = LevelBotFixture;

// Sent to beat people up, the bot closes to arm's length and punches; a foe
// who keeps his ground there, just beyond the fist, still goes down.
TEST_F(LevelBotFightTest, AFoeStandingJustOutOfReachIsStillBeatenUp) {
    struct Case {
        float gap;  // metres between them as the fight starts
    } cases[] = {{1.0f}, {1.55f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        begin(5);
        play(30, [&] { return said("objective: Beat Up"); });
        ASSERT_TRUE(said("objective: Beat Up"));
        // One gangster left, rooted to the spot, the hero at `gap` from him.
        for (const char* gone : {"Gangster1", "Gangster2", "Gangster3"})
            obj(std::string("/Levels/Level5/Level5Obj/") + gone).setActive(false);
        GameObject& foe = obj("/Levels/Level5/Level5Obj/Gangster4");
        foe.getComponent<NavMeshAgent>()->speed = 0;
        foe.getComponent<NavMeshAgent>()->angularSpeed = 0;
        const glm::vec3 at = foe.transform().position();
        gpm().player->transform().setPosition(
            at + glm::vec3(c.gap * std::sqrt(0.5f), 0, -c.gap * std::sqrt(0.5f)));
        play(20, [&] { return foe.getComponent<EnemyAI2>()->isDead; });
        EXPECT_TRUE(said("punches Gangster4"));
        EXPECT_TRUE(foe.getComponent<EnemyAI2>()->isDead);
    }
}

// A gangster who has not noticed the hero stands where he is, and only a blow
// that lands makes him notice: the bot closes within the fist's reach before
// it punches, so its first punch lands, from whatever distance it came.
TEST_F(LevelBotFightTest, TheFirstPunchAtAFoeWhoStandsLands) {
    struct Case {
        float gap;    // metres between them as the fight starts
        float angle;  // which side of him the hero starts on, radians
    } cases[] = {{1.25f, 0.0f}, {1.55f, -0.8f}, {2.5f, 2.4f}, {5.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        begin(5);
        GameObject& foe = obj("/Levels/Level5/Level5Obj/Gangster4");
        play(30, [&] { return foe.activeInHierarchy(); });
        ASSERT_TRUE(foe.activeInHierarchy());
        for (const char* gone : {"Gangster1", "Gangster2", "Gangster3"})
            obj(std::string("/Levels/Level5/Level5Obj/") + gone).setActive(false);
        auto* ai = foe.getComponent<EnemyAI2>();
        ASSERT_FALSE(ai->playerDetected);
        const int health = ai->currentHealth;
        const glm::vec3 at = foe.transform().position();
        gpm().player->transform().setPosition(
            at + c.gap * glm::vec3(std::cos(c.angle), 0, std::sin(c.angle)));
        double punching = -1;
        play(10, [&] {
            if (punching < 0 && said("punches Gangster4")) punching = engine->time();
            return ai->currentHealth < health;
        });
        ASSERT_GE(punching, 0);
        EXPECT_LT(ai->currentHealth, health);
        // A blow or two of the fist, not a wait for something else to bring them together.
        EXPECT_LT(engine->time() - punching, 1.5);
        const glm::vec3 d = foe.transform().position() - gpm().player->transform().position();
        EXPECT_LE(glm::length(glm::vec2(d.x, d.z)), 1.3f);
    }
}

}  // namespace ct::test
