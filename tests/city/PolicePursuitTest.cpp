#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cameras/MyLookAt.h"
#include "city/CreateAI.h"
#include "city/PoliceCar.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayManager.h"
#include "platform/console/StateDigest.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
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
    std::vector<GameObject*> carsOnTheRoad() {
        std::vector<GameObject*> cars = under("PoliceCar");
        for (GameObject* swat : under("SwatCar")) cars.push_back(swat);
        return cars;
    }
    // Five stars at level 2 and the cars on their way, some waiting behind others.
    std::string pursuitDigest() {
        start(2);
        GC::civilianDeadCount = 20;
        gpm().handleStars();
        seconds(12);
        return StateDigest::of(*engine);
    }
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
    // Walking up to a car lets its officers out, each the other's partner;
    // the arrow stays where the objective sends him, not on the chase.
    const MyLookAt& arrow = *engine->find("/DirectionArrow")->getComponent<MyLookAt>();
    GameObject* led = arrow.target.get();
    GameObject& car = *cars[0];
    gpm().player->transform().setPosition(car.transform().position() + glm::vec3(4, 0, 0));
    seconds(3);
    std::vector<GameObject*> officers = under("Officer");
    ASSERT_GE(officers.size(), 2u);
    EXPECT_EQ(arrow.target.get(), led) << (arrow.target.get() ? arrow.target->path() : "");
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

// Two car footprints (their collision boxes seen from above) overlap.
bool standInside(const GameObject& a, const GameObject& b) {
    auto half = [](const GameObject& o) {
        const glm::vec3 size = o.getComponent<BoxCollider>()->size();
        return glm::vec2(size.x, size.z) * 0.5f;
    };
    const glm::vec2 ha = half(a), hb = half(b);
    auto axes = [](const GameObject& o) {
        const glm::vec3 r = o.transform().rotation() * glm::vec3(1, 0, 0);
        const glm::vec2 x = glm::normalize(glm::vec2(r.x, r.z));
        return std::pair{x, glm::vec2(-x.y, x.x)};
    };
    const glm::vec3 pa = a.transform().position(), pb = b.transform().position();
    const glm::vec2 d(pb.x - pa.x, pb.z - pa.z);
    auto [ax, az] = axes(a);
    auto [bx, bz] = axes(b);
    for (glm::vec2 n : {ax, az, bx, bz}) {
        auto reach = [&](glm::vec2 h, glm::vec2 x, glm::vec2 z) {
            return h.x * std::abs(glm::dot(x, n)) + h.y * std::abs(glm::dot(z, n));
        };
        if (std::abs(glm::dot(d, n)) >= reach(ha, ax, az) + reach(hb, bx, bz)) return false;
    }
    return true;
}

// Five stars call three police cars and two SWAT cars at once: none of them is
// placed on another, and while they drive to the hero and wait by him they
// never stand inside one another.
TEST_F(PolicePursuitTest, PoliceAndSwatCarsNeverStandInsideEachOther) {
    start(2);
    GC::civilianDeadCount = 20;
    gpm().handleStars();
    ASSERT_EQ(GC::policeCarMax, 3);
    ASSERT_EQ(GC::swatCarMax, 2);
    size_t most = 0;
    for (int i = 0; i < 90; ++i) {
        seconds(0.5);
        std::vector<GameObject*> cars = under("PoliceCar");
        for (GameObject* swat : under("SwatCar")) cars.push_back(swat);
        most = std::max(most, cars.size());
        for (size_t a = 0; a < cars.size(); ++a)
            for (size_t b = a + 1; b < cars.size(); ++b)
                ASSERT_FALSE(standInside(*cars[a], *cars[b]))
                    << cars[a]->name() << " and " << cars[b]->name() << " at " << i * 0.5 << " s";
    }
    EXPECT_EQ(most, 5u) << "every car the caps allow came";
    CreateAI& spawner = *engine->findObjectOfType<CreateAI>();
    EXPECT_EQ(spawner.policeAICount, 3);
    EXPECT_EQ(spawner.swatAICount, 2);
}

// The pursuit is the engine's: an engine torn down with police cars on the
// road leaves nothing behind, and the next engine of the same process (as the
// benchmarks build them, one after another) runs the same pursuit exactly as
// the first did, meeting only its own cars.
TEST_F(PolicePursuitTest, ASecondEngineAfterOneTornDownMidPursuitRunsItAlike) {
    const std::string first = pursuitDigest();
    ASSERT_EQ(carsOnTheRoad().size(), 5u) << "the first engine goes with its cars on the road";
    for (GameObject* car : carsOnTheRoad())
        ASSERT_FALSE(car->getComponent<PoliceCar>()->oneTimeCheck) << "still driving";
    TearDown();
    SetUp();
    EXPECT_EQ(pursuitDigest(), first);
    EXPECT_EQ(carsOnTheRoad().size(), 5u);
    // On to the hero, the ones behind waiting behind the first.
    seconds(30);
    for (GameObject* car : carsOnTheRoad())
        EXPECT_LT(glm::distance(car->transform().position(), hero()), 25.0f) << car->name();
}

}  // namespace
}  // namespace ct::test
