#include <gtest/gtest.h>

#include <functional>

#include "platform/nav/NavBuildCache.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"

namespace ct::test {
namespace {

// A 20 m square of ground with a block on it.
NavGeometry yard(glm::vec3 block = {3, 1, 0}) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
    g.addBox(block, {1.5f, 1, 1.5f});
    return g;
}

std::vector<unsigned char> bytesOf(const std::unique_ptr<NavMeshData>& nav) {
    return nav ? nav->toBytes() : std::vector<unsigned char>{};
}

std::vector<unsigned char> direct(const NavGeometry& g, const NavBuildSettings& s) {
    std::string error;
    auto nav = NavMeshBuilder::build(g, s, error);
    EXPECT_TRUE(nav) << error;
    return bytesOf(nav);
}

// Whatever was built before, each mesh the cache hands out is the one a
// build from scratch makes of the same input.
TEST(NavBuildCacheTest, EachMeshIsTheOneItsOwnInputBuilds) {
    const NavBuildSettings base;
    struct Case {
        const char* what;
        std::function<void(NavGeometry&, NavBuildSettings&)> change;
        bool differs;  // from the first mesh
    } cases[] = {
        {"the same again", [](NavGeometry&, NavBuildSettings&) {}, false},
        {"the block moved",
         [](NavGeometry& g, NavBuildSettings&) {
             g = yard({-4, 1, 2});
         },
         true},
        {"a ground corner raised",
         [](NavGeometry& g, NavBuildSettings&) { g.verts[2 * 3 + 1] += 0.3f; }, true},
        {"a solid of its own",
         [](NavGeometry& g, NavBuildSettings&) {
             g.solids.push_back({{{-8, -8}, {-5, -8}, {-5, -5}, {-8, -5}}, -1.0f, 3.0f});
         },
         true},
        {"a wider agent", [](NavGeometry&, NavBuildSettings& s) { s.agentRadius = 1.2f; }, true},
        {"smaller tiles", [](NavGeometry&, NavBuildSettings& s) { s.tileSize = 32; }, true},
        {"back to the first", [](NavGeometry&, NavBuildSettings&) {}, false},
    };
    NavBuildCache cache;
    std::string error;
    const auto first = bytesOf(cache.build(yard(), base, error));
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_EQ(first, direct(yard(), base));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGeometry g = yard();
        NavBuildSettings s = base;
        c.change(g, s);
        const auto got = bytesOf(cache.build(g, s, error));
        EXPECT_EQ(got, direct(g, s));
        EXPECT_EQ(got != first, c.differs);
    }
}

TEST(NavBuildCacheTest, MoreInputsThanItKeepsAndFailedBuilds) {
    NavBuildCache cache;
    const NavBuildSettings s;
    std::string error;
    // Past what it keeps, the oldest goes; every one still comes out right.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i <= NavBuildCache::kKept; ++i) {
            SCOPED_TRACE(i);
            const NavGeometry g = yard({-6.0f + 2.0f * float(i), 1, 0});
            EXPECT_EQ(bytesOf(cache.build(g, s, error)), direct(g, s));
        }
    // A build that fails says why each time; nothing of it is kept.
    NavBuildSettings bad;
    bad.cellSize = 0;
    for (int i = 0; i < 2; ++i) {
        error.clear();
        EXPECT_EQ(cache.build(yard(), bad, error), nullptr);
        EXPECT_EQ(error, "navigation build settings: cellSize must be from 0.05 to 10, got 0");
    }
    error.clear();
    EXPECT_EQ(cache.build(NavGeometry{}, s, error), nullptr);
    EXPECT_EQ(error, "no geometry to build a navigation mesh from");
}

}  // namespace
}  // namespace ct::test
