#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CreateAI.h"
#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// The spawner on the real city's camera placing walkers from the shipped
// templates around the hero.
class CivilianSpawnTest : public GamePlaySceneFixture {
protected:
    CreateAI& spawner() { return *engine->findObjectOfType<CreateAI>(); }
    std::vector<GameObject*> placed() {
        std::vector<GameObject*> out;
        for (GameObject* o : engine->rootObjects())
            if (o->name().rfind("Civilian", 0) == 0 && !o->markedForDestroy()) out.push_back(o);
        return out;
    }
};

TEST_F(CivilianSpawnTest, WalkersComeEveryFewSecondsUpToTheCapAndWalk) {
    start(2);
    struct Case {
        int cap;
        double seconds;
    };
    for (const Case& c : {Case{0, 20}, Case{3, 60}}) {
        SCOPED_TRACE(c.cap);
        spawner().maxAI = c.cap;
        const size_t before = placed().size();
        engine->runSeconds(c.seconds);
        EXPECT_EQ(placed().size(), before + size_t(c.cap));
        EXPECT_EQ(GC::activeCivilians, c.cap);
    }
    const glm::vec3 hero = engine->findObjectOfType<GamePlayManager>()->player->transform().position();
    std::vector<glm::vec3> was;
    for (GameObject* w : placed()) {
        EXPECT_EQ(w->tag(), "Human");
        EXPECT_NE(w->getComponent<DestroyGameObject>(), nullptr);
        EXPECT_LT(glm::distance(w->transform().position(), hero), 150.0f) << "placed within reach, never cleared";
        was.push_back(w->transform().position());
    }
    engine->runSeconds(8);
    int moved = 0;
    std::vector<GameObject*> now = placed();
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < now.size(); ++i) moved += glm::distance(now[i]->transform().position(), was[i]) > 2.0f;
    EXPECT_EQ(moved, int(now.size())) << "every walker strolls off";
    EXPECT_EQ(errors(), "");
}

TEST_F(CivilianSpawnTest, AWalkerLeftFarBehindIsRemovedAndFreesItsPlace) {
    start(2);
    spawner().maxAI = 1;
    engine->runSeconds(10);
    ASSERT_EQ(placed().size(), 1u);
    spawner().createHumans = false;
    placed()[0]->transform().setPosition(
        engine->findObjectOfType<GamePlayManager>()->player->transform().position() + glm::vec3(0, 0, 151));
    engine->frame();
    engine->frame();
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(GC::activeCivilians, 0);
}

// Walkers belong on the streets: wherever the hero stands, a walker is never
// set down on a roof, however many are placed around him.
TEST_F(CivilianSpawnTest, WalkersAppearAtStreetLevelNeverOnRoofs) {
    start(10);
    CreateAI& s = spawner();
    s.maxAI = 1000;
    const Prefab walker = s.civilian.at(1);
    struct Spot {
        const char* where;
        glm::vec3 at;
    };
    // Street corners among the tall blocks, the gang's tower and the mall.
    const Spot spots[] = {{"downtown", {120, 0, 107.5f}}, {"old town", {7.5f, 0, 16}},
                          {"gang quarter", {-220, 0, -207.5f}}, {"mall", {320, 0, 307.5f}},
                          {"walkers' park", {-150, 0, 30}}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.where);
        s.transform().setPosition(spot.at + glm::vec3(0, 4, -8));
        int tries = 0;
        for (int i = 0; i < 60; ++i) {
            GC::activeCivilians = 0;
            s.CeateAIHuman(walker);
            for (GameObject* w : placed()) {
                ++tries;
                EXPECT_LT(w->transform().position().y, 1.0f) << "a walker at " << w->transform().position().x << ", "
                                                             << w->transform().position().y << ", "
                                                             << w->transform().position().z;
                engine->destroy(w);
            }
        }
        EXPECT_GT(tries, 10) << "walkers still come";
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct::test
