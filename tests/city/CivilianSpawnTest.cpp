/*
 * Runs the real game scene and checks how many walkers the spawner puts out, where they stand,
 * where they head and when they are removed. The first two tests let the spawner work on its own
 * clock under a cap. The last two raise the cap out of the way and call the spawner directly at
 * chosen places, so that many placements can be judged quickly. The count of active civilians is
 * shared global state, which the spawner holds against its cap and which those two tests reset
 * before each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CreateAI.h"
#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/AIWalker.h"
#include "support/GamePlaySceneFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// The spawner on the real city's camera placing walkers from the shipped
// templates around the hero.
class CivilianSpawnTest : public GamePlaySceneFixture {
protected:
    CreateAI& spawner() { return *engine->findObjectOfType<CreateAI>(); }
    // Walkers are known by a name that starts with "Civilian", which is what rfind from position 0
    // tests. Objects already marked for destruction are left out, so a walker stops counting as
    // soon as it is destroyed. The list is a copy, and callers may destroy walkers while looping
    // over it.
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
        // Walkers that are already there are counted first, so only the growth is held against the
        // cap: none in 20 s with a cap of 0, three in 60 s with a cap of 3.
        const size_t before = placed().size();
        engine->runSeconds(c.seconds);
        EXPECT_EQ(placed().size(), before + size_t(c.cap));
        EXPECT_EQ(GC::activeCivilians, c.cap);
    }
    const glm::vec3 hero =
        engine->findObjectOfType<GamePlayManager>()->player->transform().position();
    std::vector<glm::vec3> was;
    for (GameObject* w : placed()) {
        EXPECT_EQ(w->tag(), "Human");
        EXPECT_NE(w->getComponent<DestroyGameObject>(), nullptr);
        EXPECT_LT(glm::distance(w->transform().position(), hero), 150.0f)
            << "placed within reach, never cleared";
        was.push_back(w->transform().position());
    }
    engine->runSeconds(8);
    int moved = 0;
    std::vector<GameObject*> now = placed();
    // Walkers are matched with their old positions by index, so the two lists must be equally long
    // before the loop reads them.
    ASSERT_EQ(now.size(), was.size());
    for (size_t i = 0; i < now.size(); ++i)
        moved += glm::distance(now[i]->transform().position(), was[i]) > 2.0f;
    EXPECT_EQ(moved, int(now.size())) << "every walker strolls off";
    EXPECT_EQ(errors(), "");
}

TEST_F(CivilianSpawnTest, AWalkerLeftFarBehindIsRemovedAndFreesItsPlace) {
    start(2);
    spawner().maxAI = 1;
    engine->runSeconds(10);
    ASSERT_EQ(placed().size(), 1u);
    // Without this the spawner could fill the freed place, and the count would not stay at 0 for
    // the check below.
    spawner().createHumans = false;
    placed()[0]->transform().setPosition(
        engine->findObjectOfType<GamePlayManager>()->player->transform().position() +
        glm::vec3(0, 0, 151));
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
    // A cap this high never holds back the direct calls below.
    s.maxAI = 1000;
    const Prefab walker = s.civilian.at(1);
    struct Spot {
        const char* where;
        glm::vec3 at;
    };
    // Street corners among the tall blocks, the gang's tower and the mall.
    const Spot spots[] = {{"downtown", {120, 0, 107.5f}},
                          {"old town", {7.5f, 0, 16}},
                          {"gang quarter", {-220, 0, -207.5f}},
                          {"mall", {320, 0, 307.5f}},
                          {"walkers' park", {-150, 0, 30}}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.where);
        // Only the spawner is moved, to 4 m above the spot and 8 m back along z. The hero stays
        // where he is, and no frame runs in this loop that could clear walkers for being far from
        // him.
        s.transform().setPosition(spot.at + glm::vec3(0, 4, -8));
        int tries = 0;
        for (int i = 0; i < 60; ++i) {
            // The walkers are destroyed here by the test itself, so the count is reset by hand
            // before each call.
            GC::activeCivilians = 0;
            s.CeateAIHuman(walker);
            for (GameObject* w : placed()) {
                ++tries;
                EXPECT_LT(w->transform().position().y, 1.0f)
                    << "a walker at " << w->transform().position().x << ", "
                    << w->transform().position().y << ", " << w->transform().position().z;
                engine->destroy(w);
            }
        }
        // A call may place no one, and the height check would pass if no walker ever came. More
        // than 10 from 60 calls shows that it was really put to use.
        EXPECT_GT(tries, 10) << "walkers still come";
    }
    EXPECT_EQ(errors(), "");
}

// Left to wander, walkers keep to the streets too: every spot one heads for is
// on the ground, never a roof of the blocks around him.
TEST_F(CivilianSpawnTest, WanderingWalkersHeadOnlyForStreetSpots) {
    start(10);
    CreateAI& s = spawner();
    s.maxAI = 1000;
    // Stops the spawner from adding walkers of its own while frames run; the direct calls still
    // place them.
    s.createHumans = false;
    const Prefab walker = s.civilian.at(1);
    GameObject& hero = *engine->findObjectOfType<GamePlayManager>()->player;
    const glm::vec3 spots[] = {
        {120, 0, 107.5f}, {7.5f, 0, 16}, {-220, 0, -207.5f}, {320, 0, 307.5f}};
    for (const glm::vec3& at : spots) {
        SCOPED_TRACE(testing::Message() << "near " << at.x << ", " << at.z);
        // Frames run in this test, so the hero has to come along: walkers left far from him would
        // be removed.
        hero.transform().setPosition(at + glm::vec3(0, 0.5f, 0));
        s.transform().setPosition(at + glm::vec3(0, 4, -8));
        // Up to 60 calls are allowed for six walkers, since a call may place no one.
        for (int i = 0; i < 60 && placed().size() < 6; ++i) {
            GC::activeCivilians = 0;
            s.CeateAIHuman(walker);
        }
        ASSERT_EQ(placed().size(), 6u);
        // Near enough everywhere: a new spot is drawn as soon as a path is laid.
        for (GameObject* w : placed()) w->getComponent<AIWalker>()->arriveDistance = 1e6f;
        int aims = 0;
        for (int f = 0; f < 40; ++f) {
            engine->frame();
            for (GameObject* w : placed()) {
                const NavMeshAgent* nav = w->getComponent<NavMeshAgent>();
                // A walker without a path has no destination to judge yet and is not counted.
                if (!nav->hasPath()) continue;
                ++aims;
                const glm::vec3 d = nav->destination();
                ASSERT_LT(d.y, 1.0f)
                    << "a walker heading for " << d.x << ", " << d.y << ", " << d.z;
            }
        }
        // Six walkers over 40 frames give at most 240 looks, and more than 100 must have found a
        // path for the height check to mean something.
        EXPECT_GT(aims, 100);
        for (GameObject* w : placed()) engine->destroy(w);
        // Lets the destroyed walkers go before the next spot is filled.
        engine->frame();
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct::test
