/*
 * Checks the placed city against what the missions need: ten levels start, mission sites can be
 * walked to, traffic loops keep to the lanes, and the first cutscene's pieces stand inside their
 * room. Each test calls start() with a level number first, then reaches objects through the level
 * manager or by scene path. Loops name the level, site or piece with SCOPED_TRACE, so a failure
 * tells which one it was.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "mission/LevelManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/SplineFollower.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// The real GamePlay scene with the city, its baked navigation mesh and the
// mission's objects where citygen put them.
class CitySceneTest : public test::GamePlaySceneFixture {
protected:
    // Looked up on each call, so no pointer is held across the repeated start() calls of the level
    // loop.
    LevelManager& lm() { return *engine->findObjectOfType<LevelManager>(); }
    // On the mesh: a mesh point right below, within reach of the feet.
    static bool onMesh(glm::vec3 p, glm::vec3* at = nullptr) {
        // Sampling accepts a point up to 2 m away in any direction, so a hit alone proves little.
        // A hit 1 m to the side is found but refused by the 0.6 m limit below. Once there is a
        // hit, `at` is filled in even if the answer is false.
        NavMeshHit hit;
        if (!NavMesh::samplePosition(p, hit, 2.0f)) return false;
        if (at) *at = hit.position;
        return glm::length(glm::vec2(hit.position.x - p.x, hit.position.z - p.z)) < 0.6f &&
               std::abs(hit.position.y - p.y) < 0.5f;
    }
};

TEST_F(CitySceneTest, EveryLevelLoadsWithoutAnErrorLineAndHasItsObjectsAndStart) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        start(level);
        // Lets errors logged during the first few frames count as well as those from loading.
        engine->runFrames(3);
        EXPECT_EQ(errors(), "");
        ASSERT_GE(lm().levels.size(), 10u);
        ASSERT_GE(lm().startingPoints.size(), 10u);
        EXPECT_TRUE(lm().levels[size_t(level - 1)]) << "no level object";
        // Levels count from 1 and the lists from 0, so level 10 uses index 9; the size checks
        // above make that index valid.
        GameObject* s = lm().startingPoints[size_t(level - 1)].get();
        ASSERT_TRUE(s) << "no starting point";
        EXPECT_TRUE(onMesh(s->transform().position())) << "starting point off the navigation mesh";
        // Gives the next level an empty log, so that one level's messages are not blamed on
        // another.
        engine->log().clear();
    }
}

TEST_F(CitySceneTest, MeetingPointsPhoneBoothCarsAndGarageSpotAreOnTheMeshAndReachable) {
    start(2);
    ASSERT_TRUE(NavMesh::available());
    const glm::vec3 from = lm().startingPoints[1]->transform().position();
    struct Site {
        const char* what;
        GameObject* obj;
    };
    const Site sites[] = {{"vinniePoint", lm().vinniePoint.get()},
                          {"donaldPoint", lm().donaldPoint.get()},
                          {"alphonsePoint", lm().alphonsePoint.get()},
                          {"vinnieGarage", lm().vinnieGarage.get()},
                          {"level1Phone", lm().level1Phone.get()}};
    for (const Site& s : sites) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(s.obj);
        glm::vec3 at;
        EXPECT_TRUE(onMesh(s.obj->transform().position(), &at)) << "off the navigation mesh";
        std::vector<glm::vec3> corners;
        // The path ends at the mesh point that onMesh() found, not at the object itself, which may
        // stand slightly off the mesh.
        EXPECT_TRUE(NavMesh::calculatePath(from, at, corners))
            << "no way there on foot from level 2's start";
    }
}

TEST_F(CitySceneTest, EveryTrafficLoopIsClosedAndRunsAlongTheStreets) {
    start(2);
    GameObject* loops = engine->find("/City/TrafficLoops");
    ASSERT_TRUE(loops);
    ASSERT_GE(loops->children().size(), 4u);
    for (const auto& loop : loops->children()) {
        SCOPED_TRACE(loop->name());
        const auto& points = loop->children();
        ASSERT_GE(points.size(), 8u);
        for (size_t k = 0; k < points.size(); ++k) {
            const glm::vec3 a = points[k]->transform().position();
            // The modulo closes the ring: with 8 points, point 7 is paired with point 0.
            const glm::vec3 b = points[(k + 1) % points.size()]->transform().position();
            // Consecutive points, the last back to the first, lie close together...
            EXPECT_LT(glm::length(b - a), 25.0f) << "gap after point " << k;
            // ...in a lane: 3 m off a street's centre line, on a 100 m grid.
            const float dx = std::abs(std::remainder(a.x, 100.0f)),
                        dz = std::abs(std::remainder(a.z, 100.0f));
            // The remainder folds a coordinate to its distance from the nearest multiple of 100,
            // so x = 103 and x = 197 both give 3. One axis is enough, because a point on a street
            // may lie anywhere along the other.
            EXPECT_TRUE(std::abs(dx - 3.0f) < 0.01f || std::abs(dz - 3.0f) < 0.01f)
                << "point " << k << " off the lanes";
        }
    }
    // Cars that follow a loop go round it.
    for (auto* f : engine->findObjectsOfType<SplineFollower>()) {
        // The path is tested before its parent is read, and followers on paths outside the traffic
        // loops are passed over.
        if (!f->path || f->path->parent() != loops) continue;
        EXPECT_EQ(f->loopType, int(SplineFollower::LoopType::Loop)) << f->gameObject().name();
    }
}

TEST_F(CitySceneTest, OpeningCutsceneIsStagedInTheMeetingRoom) {
    start(1);
    GameObject* room = engine->find("/City/Districts/Downtown/Block_6_6/GangHQ/MeetingRoom");
    ASSERT_TRUE(room);
    const glm::vec3 centre = room->transform().position();
    struct Piece {
        const char* what;
        GameObject* obj;
        int shown;  // -1: as the scene has it
    };
    const Piece pieces[] = {{"level1CSCam", lm().level1CSCam.get(), 1},
                            {"level1FrogCSCam", lm().level1FrogCSCam.get(), 0},
                            {"level1CSHero", lm().level1CSHero.get(), -1},
                            {"level1CSFrog", lm().level1CSFrog.get(), 0}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(p.obj);
        // A difference of world positions, so the limits below hold along the world axes, with the
        // door on the negative z side.
        const glm::vec3 d = p.obj->transform().position() - centre;
        // Inside the walls (5.7 m either side, the north wall 5.7 m, the door 4.7 m).
        EXPECT_LT(std::abs(d.x), 5.7f);
        EXPECT_GT(d.z, -4.7f);
        EXPECT_LT(d.z, 5.7f);
        if (p.shown >= 0) {
            // Looks at the whole parent chain: a piece that is active itself but sits under an
            // inactive parent counts as hidden.
            EXPECT_EQ(p.obj->activeInHierarchy(), p.shown == 1);
        }
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
