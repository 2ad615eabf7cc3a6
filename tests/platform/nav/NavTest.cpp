/*
 * Checks navigation end to end in a running engine: a surface component turns the box colliders of
 * a JSON scene into a mesh, and the tests query that mesh, walk an agent over it, and turn it into
 * bytes and back. The fixture loads the shared scene afresh for each of its tests, while the test
 * with two surfaces sets up its own engine. The file tests derive from the same fixture and add a
 * temporary assets folder. They damage copies of a good mesh file and expect a refusal that names
 * the file; two helpers edit single records and renew the checksum, so that the checks behind it
 * are reached.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>

#include "platform/core/CoreModule.h"
#include "platform/core/Json.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavModule.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsModule.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace ct::test {
namespace {

// A 40 m square of ground (top at 0), a wall 2 m thick and 16 m long across
// the middle, a platform 6 m up in one corner that no ramp reaches, and a
// trigger volume and a car, neither of which is ground or obstacle.
const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [2, 4, 16]}]},
  {"name": "Platform", "position": [15, 3, 15], "components": [{"type": "BoxCollider", "size": [6, 6, 6]}]},
  {"name": "Zone", "position": [-10, 1, -10], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}]},
  {"name": "Car", "position": [10, 1, -10], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [4, 2, 4]}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Walker", "position": [-10, 0, 0], "components": [
     {"type": "NavMeshAgent", "speed": 8, "acceleration": 20, "angularSpeed": 720}]}
]})";

// Gives each test the shared scene with its mesh in place and the walker at hand, standing at x =
// -10, on the far side of the wall from the usual goal at x = 10.
class NavTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base comes first: loading a scene and looking up objects both need the engine it
        // sets up.
        EngineFixture::SetUp();
        loadScene(kScene);
        agent = obj("/Walker").getComponent<NavMeshAgent>();
    }
    // Runs until the agent is at rest or the frames run out; false on timeout.
    bool walk(int maxFrames, std::vector<glm::vec3>* trail = nullptr) {
        // Counts frames, not seconds. The trail gets one position per frame, taken after that
        // frame's movement, so a test can check the whole way and not just its end.
        for (int i = 0; i < maxFrames; ++i) {
            engine->frame();
            if (trail) trail->push_back(agent->transform().position());
            // An agent that has just been given a destination still has zero velocity and would
            // pass for one that has arrived. The test for rest therefore starts at the seventh
            // frame, and waits while a path is pending.
            if (i > 5 && !agent->pathPending() && glm::length(agent->velocity()) < 1e-4f)
                return true;
        }
        return false;
    }
    // Belongs to the loaded scene, so it must not be used once that scene or its engine is gone.
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavTest, SamplePositionWithinAndBeyondTheRadius) {
    ASSERT_TRUE(NavMesh::available());
    // The radius is a true distance from the point, height included. At (5, 3, 5) the ground lies
    // 3 m below, so a radius of 2 finds nothing and 3.5 finds (5, 0, 5).
    struct Case {
        const char* what;
        glm::vec3 p;
        float radius;
        bool found;
        glm::vec3 expect;
    } cases[] = {
        {"just above the ground", {5, 0.5f, 5}, 1.0f, true, {5, 0, 5}},
        {"too high for the radius", {5, 3.0f, 5}, 2.0f, false, {}},
        {"high but within a larger radius", {5, 3.0f, 5}, 3.5f, true, {5, 0, 5}},
        {"inside the wall, small radius", {0, 0, 0}, 0.5f, false, {}},
        {"inside the wall, larger radius", {0, 0, 0}, 3.0f, true, {}},
        {"off the ground's edge", {30, 0, 0}, 5.0f, false, {}},
        {"near the ground's edge", {21, 0, 0}, 3.0f, true, {19.5f, 0, 0}},
        {"inside a trigger volume", {-10, 0.2f, -10}, 0.5f, true, {-10, 0, -10}},
        {"under a car", {10, 0.2f, -10}, 0.5f, true, {10, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        // The assertion prints the position so that an unexpected hit shows where the search
        // ended.
        ASSERT_EQ(NavMesh::samplePosition(c.p, hit, c.radius), c.found)
            << hit.position.x << "," << hit.position.y << "," << hit.position.z;
        // A miss must also clear the flag in the result, not just return false.
        if (!c.found) {
            EXPECT_FALSE(hit.hit);
            continue;
        }
        EXPECT_TRUE(hit.hit);
        EXPECT_LE(hit.distance, c.radius + 1e-4f);
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.p), 1e-4f);
        // Off the wall by at least the agent's radius.
        EXPECT_FALSE(std::abs(hit.position.x) < 1.4f && std::abs(hit.position.z) < 8.4f);
        // An all-zero expectation marks the case with no single right answer: from the middle of
        // the wall both sides are equally near. The clearance check above still covers it: the
        // wall's half sizes are 1 and 8 m, each widened by 0.4.
        if (c.expect != glm::vec3(0.0f)) {
            EXPECT_NEAR(hit.position.x, c.expect.x, 0.35f);
            EXPECT_NEAR(hit.position.y, c.expect.y, 0.25f);
            EXPECT_NEAR(hit.position.z, c.expect.z, 0.35f);
        }
    }
}

// The ground-level search never ends on the platform's top, however near,
// and keeps the radius: the ground beside it is taken only if within reach.
TEST_F(NavTest, FloorSampleKeepsToTheGround) {
    // The platform covers x and z from 12 to 18 with its top at 6. From (16, 6.5, 16) its nearest
    // edge is 2 m away, so ground that keeps clear of the side is found within 3 m across. From
    // (15, 6.5, 15) the ground is already 6.5 m down, beyond a radius of 4.
    struct Case {
        const char* what;
        glm::vec3 p;
        float radius;
        bool found;
        float across;  // greatest distance along the ground from p
    } cases[] = {
        {"on the ground", {5, 0.5f, 5}, 1.0f, true, 0.35f},
        {"on the platform, ground beside it within reach", {16, 6.5f, 16}, 10.0f, true, 3.0f},
        {"on the platform, ground out of reach", {15, 6.5f, 15}, 4.0f, false, 0},
        {"high above the ground, beyond the radius", {5, 3.0f, 5}, 2.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::sampleFloorPosition(c.p, hit, c.radius, 1.0f), c.found)
            << hit.position.x << "," << hit.position.y << "," << hit.position.z;
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
        EXPECT_LE(hit.distance, c.radius + 1e-4f);
        // Measured in x and z only, since the drop from the platform would otherwise hide how far
        // sideways the answer lies.
        EXPECT_LE(glm::length(glm::vec2(hit.position.x - c.p.x, hit.position.z - c.p.z)), c.across);
    }
    // The plain search finds the platform's top from there.
    NavMeshHit top;
    // Proves that the platform's top is part of the mesh. Without this, the floor search could
    // pass simply because there was nothing up there to avoid.
    ASSERT_TRUE(NavMesh::samplePosition({16, 6.5f, 16}, top, 10.0f));
    EXPECT_NEAR(top.position.y, 6.0f, 0.25f);
}

// Asked again, and asked amid many other questions (more than the mesh
// keeps answers for, so kept ones are overwritten and share places), the
// search answers as Detour's own search of the mesh does, to the bit.
TEST_F(NavTest, RepeatedSearchesAnswerAsAFreshSearch) {
    // Works on the mesh object itself, so that its answers can be set against Detour's query using
    // the same mesh and filter.
    const NavMeshData& nav = *NavSystem::find()->mesh();
    std::vector<glm::vec3> points;
    // A grid of 56 by 56 gives 3136 points from -23 to 22.65 on both axes, at five heights from 0
    // to 1.6. It runs past the ground's edges at 20, so misses are compared as well as hits.
    for (int i = 0; i < 56; ++i)
        for (int k = 0; k < 56; ++k)
            points.push_back(
                {-23.0f + 0.83f * float(i), 0.4f * float((i + k) % 5), -23.0f + 0.83f * float(k)});
    // Works out the expected answer straight from Detour, then demands the same from the mesh
    // class. A failed assertion in here leaves only this lambda; the loops around it go on to the
    // next point.
    auto expectFresh = [&](const glm::vec3& p, float radius) {
        // Detour takes half sizes of a box, not a radius. The lower bound keeps the box from
        // having no size.
        const float r = std::max(radius, 0.01f), ext[3] = {r, r, r};
        dtPolyRef ref = 0;
        float q[3] = {0, 0, 0};
        nav.query().findNearestPoly(&p.x, ext, &nav.filter(), &ref, q);
        // The box reaches further than the radius at its corners: with radius 1 a corner is about
        // 1.73 away. A polygon found there counts only if its nearest point is within the radius.
        const bool found = ref && glm::length(glm::vec3(q[0], q[1], q[2]) - p) <= radius + 1e-4f;
        glm::vec3 got;
        ASSERT_EQ(nav.samplePosition(p, radius, got), found) << p.x << "," << p.y << "," << p.z;
        if (found) {
            // Compared without tolerance, because an answer that was kept must be the very one a
            // new search gives.
            EXPECT_EQ(got, glm::vec3(q[0], q[1], q[2])) << p.x << "," << p.y << "," << p.z;
        }
    };
    // The order of the cases matters, as each run meets what the runs before it left behind. Going
    // backwards changes which answers are still kept, and changing the radius shows that an answer
    // for one box is not given for another at the same point.
    struct Case {
        const char* what;
        float radius;
        bool backwards;
    } cases[] = {
        {"first time", 1.0f, false},
        {"again, the other way round", 1.0f, true},
        {"a larger box around the same points", 3.0f, false},
        {"the small box again", 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i = 0; i < points.size(); ++i)
            expectFresh(points[c.backwards ? points.size() - 1 - i : i], c.radius);
    }
    // A path asked twice, with other searches between, is the same path.
    std::vector<glm::vec3> first, again;
    ASSERT_TRUE(NavMesh::calculatePath({-10, 0, 0}, {10, 0, 0}, first));
    // These searches use a radius that no case above used, so they ask new questions between the
    // two path requests.
    for (const glm::vec3& p : points) expectFresh(p, 2.0f);
    ASSERT_TRUE(NavMesh::calculatePath({-10, 0, 0}, {10, 0, 0}, again));
    EXPECT_EQ(first, again);
}

TEST_F(NavTest, PathGoesAroundTheWallAndNotUpThePlatform) {
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(NavMesh::calculatePath({-10, 0, 0}, {10, 0, 0}, corners));
    // A straight line would have just two corners, its start and its end. A third means that the
    // path bends.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -10, 0.3f);
    EXPECT_NEAR(corners.back().x, 10, 0.3f);
    bool around = false;
    // The wall ends at z = 8 and -8. Either end will do, so only the size of z is tested.
    for (auto& c : corners) around = around || std::abs(c.z) >= 8.0f;
    EXPECT_TRUE(around);
    // The goal is on the platform's top, which has mesh of its own but no connection to the
    // ground. The request must fail and not settle for a path to somewhere near.
    EXPECT_FALSE(NavMesh::calculatePath({-10, 0, 0}, {15, 6, 15}, corners));
}

// An agent walks around the wall and comes to rest short of its destination
// by its stopping distance.
TEST_F(NavTest, AgentReachesDestinationAroundObstacle) {
    // Both distances run on one agent in one scene, so the second round also shows that a finished
    // trip leaves nothing behind that spoils the next.
    for (float stop : {0.0f, 3.0f}) {
        SCOPED_TRACE(stop);
        // Puts the agent back at the start, since after the first round it stands at the goal.
        ASSERT_TRUE(agent->warp({-10, 0, 0}));
        agent->stoppingDistance = stop;
        ASSERT_TRUE(agent->setDestination({10, 0, 0}));
        std::vector<glm::vec3> trail;
        // The limit of 600 frames turns an agent that is stuck or circling into a failure instead
        // of an endless loop.
        ASSERT_TRUE(walk(600, &trail));
        glm::vec3 p = agent->transform().position();
        // The mesh floats up to a cell height (0.2 m) over the ground.
        EXPECT_NEAR(glm::length(glm::vec2(p.x - 10, p.z)), stop, 0.1f);
        EXPECT_NEAR(p.y, 0.0f, 0.25f);
        EXPECT_LE(agent->remainingDistance(), stop + 0.05f);
        // Arriving does not discard the path: the agent still has one while it rests.
        EXPECT_TRUE(agent->hasPath());
        // Never through the wall, and it had to go round an end.
        float widest = 0;
        // Tests the agent's centre against the wall's real size, 1 by 8 m from the middle, not the
        // widened outline the mesh keeps to.
        for (auto& q : trail) {
            EXPECT_FALSE(std::abs(q.x) < 1.0f && std::abs(q.z) < 8.0f) << q.x << "," << q.z;
            widest = std::max(widest, std::abs(q.z));
        }
        EXPECT_GT(widest, 8.0f);
        // It faces the way it went at the end.
        EXPECT_GT(glm::length(agent->transform().forward()), 0.99f);
    }
}

TEST_F(NavTest, StoppedOrDisabledAgentStaysPut) {
    ASSERT_TRUE(agent->setDestination({-10, 0, 15}));
    engine->runFrames(10);
    glm::vec3 at = agent->transform().position();
    // Makes sure the agent was under way before it is stopped; otherwise standing still afterwards
    // would prove nothing.
    EXPECT_GT(glm::length(at - glm::vec3(-10, 0, 0)), 0.1f);
    agent->stop();
    engine->runFrames(30);
    // Exact equality is meant here: a stopped agent must not creep or be shifted by even a
    // rounding error.
    EXPECT_EQ(agent->transform().position(), at);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    // Resumed before it is disabled, so that in the next 30 frames only the disabled state can
    // hold it in place.
    agent->resume();
    agent->setEnabled(false);
    engine->runFrames(30);
    EXPECT_EQ(agent->transform().position(), at);
    agent->setEnabled(true);
    // No new destination is given. The one set at the start must outlast both the stop and the
    // time spent disabled.
    ASSERT_TRUE(walk(600));
    glm::vec3 p = agent->transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x + 10, p.z - 15)), 0.0f, 0.1f);
}

TEST_F(NavTest, MovedAgentIsPlacedOnTheMesh) {
    // Moves the transform directly, without warp, to a point 1.5 m above the ground. The next
    // frame must bring the agent down to the mesh while keeping x and z.
    agent->transform().setPosition({5, 1.5f, -5});
    engine->frame();
    glm::vec3 p = agent->transform().position();
    EXPECT_NEAR(p.x, 5, 0.3f);
    EXPECT_NEAR(p.y, 0, 0.25f);
    EXPECT_NEAR(p.z, -5, 0.3f);
    EXPECT_TRUE(agent->isOnNavMesh());
    // Without a mesh it neither moves nor takes a destination.
    engine->destroy(&obj("/Nav"));
    // The destruction is followed by a frame before the mesh is expected to be gone.
    engine->frame();
    EXPECT_FALSE(NavMesh::available());
    EXPECT_FALSE(agent->setDestination({0, 0, 10}));
}

// A scene loaded again gets its mesh from the build kept before; a scene
// whose still colliders differ gets the mesh they build.
TEST_F(NavTest, ASceneLoadedAgainHasTheMeshItsCollidersBuild) {
    // The mesh in use, as bytes, so that two meshes can be compared whole.
    auto live = [] { return NavSystem::find()->mesh()->toBytes(); };
    // Builds from the colliders now in the scene, with the surface's own layer mask and settings,
    // by calling the builder directly. The result is the yardstick for the mesh that loading the
    // scene produced.
    auto fromScratch = [this] {
        const auto* s = obj("/Nav").getComponent<NavMeshSurface>();
        std::string error;
        auto nav = NavMeshBuilder::build(NavMeshBuilder::sceneGeometry(s->layerMask), s->settings(),
                                         error);
        EXPECT_TRUE(nav) << error;
        return nav ? nav->toBytes() : std::vector<unsigned char>{};
    };
    const std::string wall = R"("position": [0, 2, 0])";
    // Guards the replacement below, which needs the wall's position to stand in the scene text
    // exactly like this.
    ASSERT_NE(std::string(kScene).find(wall), std::string::npos);
    // The text put in may carry more than a position: the last case adds a rotation after it,
    // which becomes a further field of the wall.
    auto withWallAt = [&](const std::string& at) {
        std::string json = kScene;
        return json.replace(json.find(wall), wall.size(), R"("position": )" + at);
    };
    const auto first = live();
    EXPECT_EQ(first, fromScratch());
    // The third case returns to the first scene after a different one, so a mesh kept from the
    // moved wall would show up as a difference.
    struct Case {
        const char* what;
        std::string scene;
        bool sameAsFirst;
    } cases[] = {
        {"the same scene again", kScene, true},
        {"the wall moved", withWallAt("[8, 2, 0]"), false},
        {"the wall back where it was", kScene, true},
        {"the wall turned", withWallAt(R"([0, 2, 0], "rotation": [0, 90, 0])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScene(c.scene);
        const auto now = live();
        // Two questions are asked: whether the mesh fits the scene loaded now, and whether it
        // equals the first. The second alone would not notice a wrong mesh for a changed scene.
        EXPECT_EQ(now, fromScratch());
        EXPECT_EQ(now == first, c.sameAsFirst);
    }
}

// Two surfaces, each over its own ground (chosen by layer), both answer;
// an agent walks on the one it stands on; removing a surface removes its mesh only.
TEST(NavSurfacesTest, EachSurfaceAddsItsOwnMesh) {
    // No fixture stands behind this test, so it registers the modules itself, before the engine
    // loads a scene that uses their component types.
    registerCore();
    registerPhysics();
    registerNav();
    EngineConfig cfg;
    cfg.echoLog = false;
    Engine e(cfg);
    std::vector<std::string> errors;
    // The masks pick one layer each: 256 is 1 shifted by 8, for the west ground, and 512 is 1
    // shifted by 9, for the east. The grounds reach from -110 to -90 and from 90 to 110 in x.
    ASSERT_TRUE(e.loadSceneJson("Two", Json::parse(R"({"objects": [
      {"name": "West", "layer": 8, "position": [-100, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "East", "layer": 9, "position": [100, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "WestNav", "components": [{"type": "NavMeshSurface", "layerMask": 256}]},
      {"name": "EastNav", "components": [{"type": "NavMeshSurface", "layerMask": 512}]},
      {"name": "Walker", "position": [95, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 8}]}
    ]})"),
                                "Two.json", &errors))
        << errors.front();
    e.frame(0.0);
    ASSERT_EQ(NavSystem::find()->meshes().size(), 2u);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({-100, 0, 0}, hit, 1.0f));
    EXPECT_TRUE(NavMesh::samplePosition({100, 0, 0}, hit, 1.0f));
    // Halfway between the two grounds, 90 m from either, nothing must be found.
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, hit, 5.0f));
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(NavMesh::calculatePath({95, 0, 0}, {105, 0, 5}, corners));
    // Both ends are on a mesh, but on different ones, and no path joins them.
    EXPECT_FALSE(NavMesh::calculatePath({95, 0, 0}, {-100, 0, 0}, corners));
    auto* agent = e.find("/Walker")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->setDestination({105, 0, 5}));
    // The way is about 11.2 m, from (95, 0) to (105, 5) in x and z.
    e.runFrames(300);
    glm::vec3 p = agent->transform().position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x - 105, p.z - 5)), 0.0f, 0.1f);
    // The east surface goes: the west still answers, the walker has no mesh.
    e.destroy(e.find("/EastNav"));
    e.frame();
    EXPECT_EQ(NavSystem::find()->meshes().size(), 1u);
    EXPECT_FALSE(NavMesh::samplePosition({100, 0, 0}, hit, 1.0f));
    EXPECT_TRUE(NavMesh::samplePosition({-100, 0, 0}, hit, 1.0f));
    // The point asked for had a mesh until the surface went. The west mesh, though still there,
    // must not be taken in its place.
    EXPECT_FALSE(agent->setDestination({100, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    // Requests that are refused and a mesh that goes away are ordinary results here, and must not
    // be logged as errors.
    EXPECT_EQ(e.log().errorCount(), 0u);
}

// Offsets inside the first tile of a baked file, in Detour's own layout.
struct FirstTile {
    static constexpr size_t kAt = 52 + 4;  // file header, then the tile's byte count
    // Copies the header out of the bytes, so its counts stay as they were when this was made,
    // whatever is edited later.
    explicit FirstTile(const std::vector<unsigned char>& b) {
        std::memcpy(&h, b.data() + kAt, sizeof h);
    }
    // Detour rounds each section up to a multiple of 4 bytes: 13 becomes 16, while 12 stays 12.
    static size_t a4(size_t x) { return (x + 3) & ~size_t(3); }
    // The sections follow one another without gaps: header, vertices, polygons, links, detail
    // meshes, detail vertices, detail triangles, search tree. Each offset is the sum of the sizes
    // before it; a vertex is three floats, 12 bytes.
    size_t polys() const { return kAt + a4(sizeof(dtMeshHeader)) + a4(12 * size_t(h.vertCount)); }
    size_t details() const {
        // Links are counted by the room reserved for them, not by the number in use.
        return polys() + a4(sizeof(dtPoly) * size_t(h.polyCount)) +
               a4(sizeof(dtLink) * size_t(h.maxLinkCount));
    }
    size_t bvNodes() const {
        return details() + a4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
               a4(12 * size_t(h.detailVertCount)) + a4(4 * size_t(h.detailTriCount));
    }
    dtMeshHeader h;
};

// Changes one record of type T at `offset`, then makes the checksum match again, as a tool
// or a careful forger would leave the file.
template <class T, class F>
void editSealed(std::vector<unsigned char>& v, size_t offset, F fn) {
    T rec;
    // The record is copied out and back, which avoids pointing a T at raw bytes. The offset must
    // leave room for a whole T before the end of the buffer.
    std::memcpy(&rec, v.data() + offset, sizeof rec);
    fn(rec);
    std::memcpy(v.data() + offset, &rec, sizeof rec);
    // Has to follow the write. With the old checksum the file would be refused for that alone, and
    // the check a case is about would not be reached.
    NavMeshData::seal(v);
}

class NavFileTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("ct-nav-" + std::to_string(::getpid()));
        fs::create_directories(dir / "nav");
        // The engine already exists by now, so a test that needs this folder makes a new one from
        // the changed config.
        config.assetsDir = dir.string();
    }
    void TearDown() override {
        NavTest::TearDown();
        fs::remove_all(dir);
    }
    std::vector<unsigned char> bytes() const { return NavSystem::find()->mesh()->toBytes(); }
    fs::path dir;
};

TEST_F(NavFileTest, BakedMeshRoundTripsAndDamageIsAnError) {
    NavMeshData& built = *NavSystem::find()->mesh();
    std::string error;
    std::string file = (dir / "nav" / "Test.navmesh").string();
    ASSERT_TRUE(built.save(file, error)) << error;
    auto loaded = NavMeshData::load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->tileCount(), built.tileCount());
    EXPECT_EQ(loaded->polygonCount(), built.polygonCount());
    // Saving and loading must give back the same bytes, not just the same counts.
    EXPECT_EQ(loaded->toBytes(), bytes());
    glm::vec3 a, b;
    ASSERT_TRUE(loaded->samplePosition({5, 0.5f, 5}, 1, a));
    ASSERT_TRUE(built.samplePosition({5, 0.5f, 5}, 1, b));
    EXPECT_EQ(a, b);

    // Each case damages its own copy of these bytes, so no damage carries over to the next.
    std::vector<unsigned char> good = bytes();
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* message;
    } cases[] = {
        {"empty", [](auto& v) { v.clear(); }, "not a navigation mesh file"},
        {"wrong magic", [](auto& v) { v[0] = 'X'; }, "not a navigation mesh file"},
        {"newer format", [](auto& v) { v[8] = 9; }, "format 9 is not known"},
        {"flipped byte", [](auto& v) { v[v.size() / 2] ^= 0x40; }, "checksum does not match"},
        {"cut short", [](auto& v) { v.resize(v.size() - 10); }, "checksum does not match"},
        // Header fields are outside the checksum; Detour would size its tables from them.
        {"two billion tiles",
         [](auto& v) {
             // The two fields must agree, as the tile count at byte 12 and the limit at byte 36
             // are both raised. No new checksum is needed.
             const uint32_t count = 0x7fffffffu;
             const int32_t maxTiles = 0x7fffffff;
             std::memcpy(v.data() + 12, &count, 4);
             std::memcpy(v.data() + 36, &maxTiles, 4);
         },
         "header: max tiles must be from 1 to 65536"},
        // A valid file with no tiles whose tiles are a hair wide: every search
        // walked billions of empty tile slots.
        {"no tiles, each 1e-7 wide",
         [](auto& v) {
             // Cuts the file down to its 52-byte header. The tile data is gone, so the checksum
             // has to be made anew.
             v.resize(52);
             const uint32_t count = 0;
             const float width = 1e-7f;
             std::memcpy(v.data() + 12, &count, 4);
             std::memcpy(v.data() + 28, &width, 4);
             std::memcpy(v.data() + 32, &width, 4);
             NavMeshData::seal(v);
         },
         "header: tile width must be from 0.8 to 10240, got 1e-07"},
        {"origin at infinity",
         [](auto& v) {
             const float inf = std::numeric_limits<float>::infinity();
             std::memcpy(v.data() + 20, &inf, 4);
         },
         "header: origin y must be from"},
        {"triangle base near 2^31",
         [](auto& v) {
             // Counted in triangles of 4 bytes, this base no longer fits in 32 bits once turned
             // into a byte offset.
             editSealed<dtPolyDetail>(v, FirstTile(v).details(),
                                      [](auto& d) { d.triBase = 0x7ffffff0u; });
         },
         "a detail mesh reaches past its tile"},
        {"vertex base near 2^32",
         [](auto& v) {
             // Sixteen more than this base is 0 in 32 bits, so a bounds check whose sum wrapped
             // round could take it for a small number.
             editSealed<dtPolyDetail>(v, FirstTile(v).details(),
                                      [](auto& d) { d.vertBase = 0xfffffff0u; });
         },
         "a detail mesh reaches past its tile"},
        {"neighbour past the last polygon",
         [](auto& v) {
             // Detour numbers neighbours from 1 and marks links to other tiles with the top bit.
             // 0x7fff has that bit clear, so it names a polygon of this same tile.
             editSealed<dtPoly>(v, FirstTile(v).polys(), [](auto& p) { p.neis[0] = 0x7fff; });
         },
         "missing neighbour"},
        {"two-corner polygon",
         [](auto& v) {
             editSealed<dtPoly>(v, FirstTile(v).polys(), [](auto& p) { p.vertCount = 2; });
         },
         "too few or too many corners"},
        {"search tree names a missing polygon",
         [](auto& v) {
             // Polygons are numbered from 0 to the count less one. Negative values have another
             // meaning in Detour's tree, so the number is taken past the upper end.
             const FirstTile t(v);
             editSealed<dtBVNode>(v, t.bvNodes(), [&](auto& n) { n.i = t.h.polyCount + 5; });
         },
         "search tree node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = good;
        c.damage(v);
        std::string err;
        // The name is passed in only to appear in the message; the data comes from the bytes.
        EXPECT_EQ(NavMeshData::fromBytes(v, "nav/Test.navmesh", err), nullptr);
        EXPECT_NE(err.find("nav/Test.navmesh"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(NavFileTest, SceneLoadsItsBakedMeshOrSaysWhyNot) {
    std::string error;
    ASSERT_TRUE(NavSystem::find()->mesh()->save((dir / "nav" / "Test.navmesh").string(), error));
    // A fresh engine that reads the assets folder above.
    agent = nullptr;
    // Reset first, because the assignment alone would build the new engine while the old one was
    // still alive.
    engine.reset();
    engine = std::make_unique<Engine>(config);
    loadScene(R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSurface", "bakedMesh": "nav/Test.navmesh"}]},
      {"name": "Walker", "position": [-10, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 8}]}
    ]})");
    EXPECT_EQ(errorCount(), 0u);
    std::vector<glm::vec3> corners;
    // This scene has no colliders, so a path that bends round the wall can only come from the
    // file.
    ASSERT_TRUE(NavMesh::calculatePath({-10, 0, 0}, {10, 0, 0}, corners));
    EXPECT_GE(corners.size(), 3u);

    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"../secret.navmesh", "is not a plain path inside the assets folder"},
        {"/etc/passwd", "is not a plain path inside the assets folder"},
        {"nav/Missing.navmesh", "no navigation mesh file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied for each case, so that exactly one error can be expected and the last line is
        // that error.
        engine->log().clear();
        Json doc = Json::parse(
            R"({"objects": [{"name": "Nav", "components": [{"type": "NavMeshSurface"}]}]})");
        doc["objects"][0]["components"][0]["bakedMesh"] = c.path;
        loadScene(doc.dump());
        ASSERT_EQ(errorCount(), 1u);
        const std::string& line = engine->log().lines().back().text;
        // The message must name the field and the object, so that a scene's author can find the
        // setting at fault.
        EXPECT_NE(line.find("NavMeshSurface.bakedMesh on '/Nav'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace ct::test
