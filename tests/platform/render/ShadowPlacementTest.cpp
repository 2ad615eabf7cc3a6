#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ShadowPlacement.h"

namespace ct::test {
namespace {

using P = ShadowPlacement;

const glm::vec3 kSun = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));

// Where a world point lands in a map: texels across and up, and depth.
glm::vec3 texelOf(const glm::mat4& vp, int size, const glm::vec3& p) {
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    return {(c.x * 0.5f + 0.5f) * static_cast<float>(size),
            (c.y * 0.5f + 0.5f) * static_cast<float>(size), c.z};
}

// The frame map is a window on the still map: a point lands on the same
// texel of both (less the window's offset) at the same depth, wherever the
// camera walks and looks, so copying the still map's texels is exact.
TEST(ShadowPlacementTest, TheFrameMapLiesOnTheStillMapsTexels) {
    P place;
    const glm::vec3 points[] = {{0, 0, 0}, {12.3f, 7.0f, -20.1f}, {-30.0f, 25.0f, 14.0f}};
    for (int step = 0; step < 40; ++step) {
        const float a = static_cast<float>(step) * 0.7f;
        const glm::vec3 eye(std::sin(a) * 14.0f, 1.7f, static_cast<float>(step) * 0.9f);
        const glm::vec3 forward(std::cos(a), -0.1f, std::sin(a));
        place.fit(eye, glm::normalize(forward), kSun);
        const glm::ivec2 off = place.offset();
        ASSERT_GE(off.x, 0);
        ASSERT_GE(off.y, 0);
        ASSERT_LE(off.x + P::kSize, P::kStillSize);
        ASSERT_LE(off.y + P::kSize, P::kStillSize);
        for (const glm::vec3& p : points) {
            const glm::vec3 f = texelOf(place.lightVP(), P::kSize, eye + p);
            const glm::vec3 s = texelOf(place.stillVP(), P::kStillSize, eye + p);
            EXPECT_NEAR(s.x - static_cast<float>(off.x), f.x, 2e-3f) << "step " << step;
            EXPECT_NEAR(s.y - static_cast<float>(off.y), f.y, 2e-3f) << "step " << step;
            EXPECT_NEAR(s.z, f.z, 1e-6f) << "step " << step;
        }
        // The ground just ahead is always under the frame map.
        EXPECT_TRUE(place.covers(eye + forward * 20.0f, 0.0f));
    }
}

TEST(ShadowPlacementTest, TheStillMapMovesOnlyWhenTheFrameMapLeavesItOrTheSunTurns) {
    P place;
    const glm::vec3 north(0, 0, 1);
    EXPECT_TRUE(place.fit({0, 1.7f, 0}, north, kSun));
    // Walking a street and looking about within the room the still map leaves.
    int moves = 0;
    for (int step = 1; step <= 100; ++step) {
        const glm::vec3 look = step % 2 ? north : glm::vec3(1, 0, 0);
        moves += place.fit({0, 1.7f, step * 0.25f}, look, kSun);
    }
    EXPECT_EQ(moves, 0);
    // Far down the street the frame map has left it.
    EXPECT_TRUE(place.fit({0, 1.7f, 150.0f}, north, kSun));
    EXPECT_FALSE(place.fit({0, 1.7f, 150.5f}, north, kSun));
    EXPECT_TRUE(place.fit({0, 1.7f, 150.5f}, north, glm::normalize(kSun + glm::vec3(0.1f, 0, 0))));
    place.forget();
    EXPECT_TRUE(place.fit({0, 1.7f, 150.5f}, north, kSun));
}

// Both grids are fixed to the world: a point keeps its place within its
// texel when the still map moves, so shadows do not crawl or shimmer.
TEST(ShadowPlacementTest, APointKeepsItsPlaceInItsTexelWhenTheMapsMove) {
    P place;
    const glm::vec3 p(3.3f, 0.0f, 90.0f);
    const glm::vec3 north(0, 0, 1);
    place.fit({0, 1.7f, 40.0f}, north, kSun);
    const glm::vec3 before = texelOf(place.lightVP(), P::kSize, p);
    ASSERT_TRUE(place.fit({0, 1.7f, 140.0f}, north, kSun));
    const glm::vec3 after = texelOf(place.lightVP(), P::kSize, p);
    const auto frac = [](float v) { return v - std::floor(v); };
    EXPECT_NEAR(frac(before.x), frac(after.x), 2e-3f);
    EXPECT_NEAR(frac(before.y), frac(after.y), 2e-3f);
    // And not by accident: the point did move across the map.
    EXPECT_GT(std::abs(after.y - before.y) + std::abs(after.x - before.x), 10.0f);
}

TEST(ShadowPlacementTest, CoversTellsTheFrameMapFromTheWiderStillMap) {
    P place;
    place.fit({0, 1.7f, 0}, {0, 0, 1}, glm::vec3(0, -1, 0));  // the sun overhead
    const glm::vec3 ahead(0, 0, P::kRadius * 0.5f);           // the frame map's centre
    EXPECT_TRUE(place.covers(ahead, 0.0f));
    EXPECT_FALSE(place.covers(ahead + glm::vec3(P::kRadius + 2.0f, 0, 0), 1.0f));
    EXPECT_TRUE(place.covers(ahead + glm::vec3(P::kRadius + 2.0f, 0, 0), 3.0f));
    EXPECT_TRUE(place.stillCovers(ahead + glm::vec3(P::kRadius + 2.0f, 0, 0), 0.0f));
    EXPECT_FALSE(place.stillCovers(glm::vec3(P::kStillRadius + 5.0f, 0, 0), 1.0f));
}

}  // namespace
}  // namespace ct::test
