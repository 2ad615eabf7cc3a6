#include <gtest/gtest.h>

#include <vector>

#include "platform/render/StillCasters.h"

namespace ct::test {
namespace {

// Shape identities only: the planner never reads through them.
int kA, kB, kC;

StillCasters::Caster caster(const int& shape, uint64_t placed, uint64_t moved, float x = 0.0f) {
    StillCasters::Caster c;
    c.shape = &shape;
    c.placedFrame = placed;
    c.movedFrame = moved;
    c.model[3] = glm::vec4(x, 0, 0, 1);
    return c;
}

struct Planner {
    StillCasters plan;
    std::vector<char> still;
    bool at(uint64_t frame, const std::vector<StillCasters::Caster>& casters, bool moved = false) {
        return plan.plan(frame, moved, casters, still);
    }
};

// Settled from the start (placed at frame 1) and long standing.
const uint64_t kLater = 1 + StillCasters::kSettle + StillCasters::kSettledGap;

TEST(StillCastersTest, WhatStoodSincePlacingJoinsTheStillMapAndStaysWithoutRedraws) {
    Planner p;
    // A building placed and left; a car placed and driving ever since.
    ASSERT_TRUE(p.at(kLater, {caster(kA, 1, 1), caster(kB, 1, kLater - 1)}));
    EXPECT_EQ(p.still, (std::vector<char>{1, 0}));
    // The car keeps moving, the building stands: no redraw, same sorting.
    for (uint64_t f = kLater + 1; f < kLater + 200; ++f) {
        EXPECT_FALSE(p.at(f, {caster(kA, 1, 1), caster(kB, 1, f, static_cast<float>(f))}))
            << "frame " << f;
        EXPECT_EQ(p.still, (std::vector<char>{1, 0}));
    }
}

TEST(StillCastersTest, TheStillMapIsDrawnAgainWhenOneOfItsCastersChanges) {
    struct Case {
        const char* what;
        std::vector<StillCasters::Caster> next;
        bool mapMoved;
        std::vector<char> still;  // after the redraw
    };
    const uint64_t f = kLater + 1;
    const Case cases[] = {
        // Pushed: its shadow must leave the still map, and it draws with the movers.
        {"a still caster moved", {caster(kA, 1, f, 2.0f), caster(kB, 1, 1)}, false, {0, 1}},
        {"a still caster went away", {caster(kB, 1, 1)}, false, {1}},
        // A new shape in the freed memory is a new caster, placed just now.
        {"another took its place", {caster(kA, f, f, 5.0f), caster(kB, 1, 1)}, false, {0, 1}},
        {"the map moved", {caster(kA, 1, 1), caster(kB, 1, 1)}, true, {1, 1}},
    };
    for (const Case& c : cases) {
        Planner p;
        ASSERT_TRUE(p.at(kLater, {caster(kA, 1, 1), caster(kB, 1, 1)}));
        EXPECT_TRUE(p.at(f, c.next, c.mapMoved)) << c.what;
        EXPECT_EQ(p.still, c.still) << c.what;
        // Held from then on.
        EXPECT_FALSE(p.at(f + 1, c.next)) << c.what;
    }
}

TEST(StillCastersTest, SettledCastersJoinAtMostOnceInAWhile) {
    Planner p;
    ASSERT_TRUE(p.at(kLater, {caster(kA, 1, 1)}));
    // A car spawned parked just after: it settles, but the map was drawn too
    // recently to draw again for it alone.
    const uint64_t spawned = kLater + 1;
    const uint64_t settled = spawned + StillCasters::kSettle;
    const std::vector<StillCasters::Caster> both = {caster(kA, 1, 1), caster(kC, spawned, spawned)};
    EXPECT_FALSE(p.at(settled - 1, both));
    EXPECT_EQ(p.still, (std::vector<char>{1, 0}));
    const uint64_t due = kLater + StillCasters::kSettledGap;
    for (uint64_t f = settled; f < due; ++f) EXPECT_FALSE(p.at(f, both)) << "frame " << f;
    EXPECT_TRUE(p.at(due, both));
    EXPECT_EQ(p.still, (std::vector<char>{1, 1}));
}

TEST(StillCastersTest, WhatMovedAfterPlacingNeverJoins) {
    Planner p;
    // Placed at 1, a slip while placing (frame 5), then a drive long after:
    // however long it stands now, it stays with the movers.
    const uint64_t drove = 1 + StillCasters::kPlacing + 10;
    const uint64_t f = drove + 10 * StillCasters::kSettledGap;
    EXPECT_TRUE(p.at(f, {caster(kA, 1, 5), caster(kB, 1, drove)}));
    EXPECT_EQ(p.still, (std::vector<char>{1, 0}));
    EXPECT_FALSE(p.at(f + StillCasters::kSettledGap, {caster(kA, 1, 5), caster(kB, 1, drove)}));
}

TEST(StillCastersTest, ForgettingDrawsTheStillMapAfresh) {
    Planner p;
    ASSERT_TRUE(p.at(kLater, {caster(kA, 1, 1)}));
    EXPECT_FALSE(p.at(kLater + 1, {caster(kA, 1, 1)}));
    p.plan.forget();
    EXPECT_TRUE(p.at(kLater + 2, {caster(kA, 1, 1)}));
}

}  // namespace
}  // namespace ct::test
