#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A slalom: four walls across a 40 m square, each open at the other end, so
// the way from west to east bends round every one of them (eight corners,
// more than an agent looks ahead at once).
const char* kSlalom = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "W1", "position": [-12, 2, -4], "components": [{"type": "BoxCollider", "size": [1, 4, 32]}]},
  {"name": "W2", "position": [-4, 2, 4], "components": [{"type": "BoxCollider", "size": [1, 4, 32]}]},
  {"name": "W3", "position": [4, 2, -4], "components": [{"type": "BoxCollider", "size": [1, 4, 32]}]},
  {"name": "W4", "position": [12, 2, 4], "components": [{"type": "BoxCollider", "size": [1, 4, 32]}]},
  {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
  {"name": "Walker", "position": [-18, 0, 0], "components": [
     {"type": "NavMeshAgent", "speed": 3, "acceleration": 8, "angularSpeed": 720}]}
]})";

bool insideWall(const glm::vec3& p) {
    const float xs[] = {-12, -4, 4, 12};
    const float zs[] = {-4, 4, -4, 4};
    for (int i = 0; i < 4; ++i)
        if (std::abs(p.x - xs[i]) < 0.5f && std::abs(p.z - zs[i]) < 16.0f) return true;
    return false;
}

float flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class NavCornersTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        loadScene(kSlalom);
        agent = obj("/Walker").getComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->warp({-18, 0, 0}));
    }
    // The way left from where the agent stands, as the agent counts it: along
    // the first corners it looks at (Detour's four points, the start among
    // them), then straight to the end.
    float remainingByFreshSearch() const {
        const std::vector<glm::vec3> corners = agent->pathCorners();
        float rem = 0.0f;
        glm::vec3 prev = agent->transform().position();
        for (size_t i = 0; i < corners.size() && i < 3; ++i) {
            rem += glm::length(corners[i] - prev);
            prev = corners[i];
        }
        if (corners.size() > 3) rem += glm::length(corners.back() - prev);
        // A hair from the end Detour drops it; the way left is the straight step there.
        if (corners.empty()) rem = glm::length(agent->destination() - prev);
        return rem;
    }
    NavMeshAgent* agent = nullptr;
};

// However the way is handed to the agent, it goes by the corners a search
// from where it stands would find, turns at every corner of the way to where
// it was last sent (never walking back to one behind it, never sliding along
// a wall) and comes to rest at the end.
TEST_F(NavCornersTest, WalkerGoesByTheCornersOfItsWay) {
    enum class Change { None, Seen, Unseen };  // Unseen: the next frame is not compared
    struct Case {
        const char* what;
        glm::vec3 goal;
        // Called before each frame; may send the agent elsewhere.
        std::function<Change(NavMeshAgent&, int frame, glm::vec3& goal)> during;
    } cases[] = {
        {"straight through", {18, 0, 0}, nullptr},
        {"sent back the other way halfway",
         {18, 0, 0},
         [](NavMeshAgent& a, int frame, glm::vec3& goal) {
             if (frame != 400) return Change::None;
             goal = {-18, 0, 12};
             EXPECT_TRUE(a.setDestination(goal));
             return Change::Seen;
         }},
        {"destination nudged a little at a time",
         {18, 0, -14},
         [](NavMeshAgent& a, int frame, glm::vec3& goal) {
             // Small moves slide the corridor's end rather than search anew;
             // made on the last stretch, where the end is one of the corners ahead.
             if (frame % 20 != 0 || a.remainingDistance() > 10.0f || goal.z >= -11.0f)
                 return Change::None;
             goal.z += 0.5f;
             EXPECT_TRUE(a.setDestination(goal));
             return Change::Seen;
         }},
        {"put somewhere else by a script",
         {18, 0, 0},
         [](NavMeshAgent& a, int frame, glm::vec3&) {
             if (frame != 300) return Change::None;
             a.transform().setPosition({8, 0, 14});
             return Change::Unseen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(agent->warp({-18, 0, 0}));
        glm::vec3 goal = c.goal;
        ASSERT_TRUE(agent->setDestination(goal));
        std::vector<glm::vec3> way;
        std::vector<float> closest;
        bool rested = false;
        int checked = 0, lastChange = 0;
        for (int i = 0; i < 4000 && !rested; ++i) {
            const Change change = c.during ? c.during(*agent, i, goal) : Change::None;
            if (change != Change::None) {
                way.clear();
                lastChange = i;
            }
            // What a search from here finds is what the agent goes by this frame.
            const bool compare = !agent->pathPending() && change != Change::Unseen;
            const float expect = remainingByFreshSearch();
            engine->frame();
            if (compare) {
                EXPECT_NEAR(agent->remainingDistance(), expect, 1e-3f) << "frame " << i;
                ++checked;
            }
            if (way.empty() && !agent->pathPending()) {
                ASSERT_TRUE(NavMesh::calculatePath(agent->transform().position(), goal, way));
                closest.assign(way.size(), 1e9f);
            }
            const glm::vec3 p = agent->transform().position();
            ASSERT_FALSE(insideWall(p)) << p.x << "," << p.z;
            for (size_t k = 0; k < way.size(); ++k)
                closest[k] = std::min(closest[k], flat(p, way[k]));
            rested = i > lastChange + 5 && !agent->pathPending() &&
                     glm::length(agent->velocity()) < 1e-4f;
        }
        ASSERT_TRUE(rested);
        EXPECT_GT(checked, 500);
        EXPECT_GE(way.size(), 2u);
        for (size_t k = 0; k < way.size(); ++k)
            EXPECT_LT(closest[k], 0.3f) << "corner " << k << " at " << way[k].x << "," << way[k].z;
        EXPECT_LT(flat(agent->transform().position(), goal), 0.1f);
        EXPECT_LT(agent->remainingDistance(), 0.05f);
    }
}

}  // namespace
}  // namespace ct::test
