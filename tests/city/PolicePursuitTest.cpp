#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CreateAI.h"
#include "city/PoliceCar.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

class PolicePursuitTest : public GamePlaySceneFixture {
protected:
    GamePlayManager& gpm() { return *engine->findObjectOfType<GamePlayManager>(); }
    std::vector<GameObject*> under(const char* name) {
        std::vector<GameObject*> out;
        for (auto& c : engine->find("/PoliceParent")->children())
            if (c->name() == name && !c->markedForDestroy()) out.push_back(c.get());
        return out;
    }
    glm::vec3 hero() { return gpm().player->transform().position(); }
    void seconds(double s) { engine->runSeconds(s); }
};

TEST_F(PolicePursuitTest, StarsBringPoliceCarsThatDropOfficersAndACoolDownClearsThem) {
    start(2);
    GC::civilianDeadCount = 5;  // two stars: two police cars, no SWAT
    gpm().handleStars();
    ASSERT_EQ(GC::policeCarMax, 2);
    seconds(40);
    std::vector<GameObject*> cars = under("PoliceCar");
    ASSERT_EQ(cars.size(), 2u);
    for (GameObject* car : cars) {
        const glm::vec3 p = car->transform().position();
        // Came to rest near the hero, standing on the road.
        EXPECT_LT(glm::distance(p, hero()), 12.0f);
        EXPECT_NEAR(p.y, 0.0f, 0.5f);
        EXPECT_TRUE(under("Officer").empty());
    }
    // Walking up to a car lets its officers out, each the other's partner.
    GameObject& car = *cars[0];
    gpm().player->transform().setPosition(car.transform().position() + glm::vec3(4, 0, 0));
    seconds(3);
    std::vector<GameObject*> officers = under("Officer");
    ASSERT_GE(officers.size(), 2u);
    EnemyAI& a = *officers[0]->getComponent<EnemyAI>();
    EnemyAI& b = *officers[1]->getComponent<EnemyAI>();
    EXPECT_EQ(a.partner.get(), officers[1]);
    EXPECT_EQ(b.partner.get(), officers[0]);
    seconds(7);
    EXPECT_LE(under("PoliceCar").size(), 1u);

    gpm().coolDown();
    seconds(1);
    EXPECT_TRUE(under("PoliceCar").empty());
    EXPECT_TRUE(under("Officer").empty());
    // No car comes after a cool-down: the caps are 0.
    seconds(30);
    EXPECT_TRUE(under("PoliceCar").empty());
    EXPECT_EQ(engine->findObjectOfType<CreateAI>()->policeAICount, 2);
}

}  // namespace
}  // namespace ct::test
