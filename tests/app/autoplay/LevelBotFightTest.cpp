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
        gpm().player->transform().setPosition(at + glm::vec3(c.gap * std::sqrt(0.5f), 0, -c.gap * std::sqrt(0.5f)));
        play(20, [&] { return foe.getComponent<EnemyAI2>()->isDead; });
        EXPECT_TRUE(said("punches Gangster4"));
        EXPECT_TRUE(foe.getComponent<EnemyAI2>()->isDead);
    }
}

}  // namespace ct::test
