/*
 * Checks the fight planner with three tables of plain values, without a scene: whom to fight, what
 * to fight with and where to throw a grenade. Each row holds the inputs and the expected answer,
 * and the loop below its table puts the rows through one static FightPlan call. The rows share no
 * state, so a case can be added without regard to order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/FightPlan.h"

namespace ct {
namespace {

using Arm = FightPlan::Arm;
using Foe = FightPlan::Foe;

TEST(FightPlanTest, PicksTheUnarmedTargetThenTheLevelsPeopleThenThePursuit) {
    struct Case {
        const char* what;
        std::vector<Foe> foes;
        // An index into foes, not a distance; -1 means nobody is worth fighting.
        int want;
    };
    // A foe is a distance, whether he is unarmed and whether he belongs to the level. Unarmed and
    // of the level together win at 30 over guards at 3 and 4.
    const Case cases[] = {
        {"no one", {}, -1},
        {"the nearest of two guards", {{12, false, true}, {5, false, true}}, 1},
        {"the target behind her nearer guards",
         {{4, false, true}, {30, true, true}, {3, false, true}},
         1},
        {"a guard before a nearer pursuing officer", {{2, false, false}, {20, false, true}}, 1},
        {"a passer-by without a weapon is no target", {{3, true, false}, {9, false, true}}, 1},
        {"equal distances keep the first", {{7, false, true}, {7, false, true}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FightPlan::pick(c.foes), c.want) << c.what;
}

TEST(FightPlanTest, ArmsForTheDistanceAndTheGroupAndSkipsEmptyGuns) {
    const bool all[4] = {true, true, true, true};
    // Entries 1 and 3 are the SMG and the rifle; with both empty, 30 m falls to the handgun and 12
    // m to the shotgun.
    const bool noRifleNoSmg[4] = {true, false, true, false};
    const bool none[4] = {false, false, false, false};
    struct Case {
        float distance;
        int near;
        const bool* loaded;
        Arm want;
        bool beatUp = false;
    };
    const Case cases[] = {
        {1.5f, 1, all, Arm::Fists},          // a lone foe in reach: a punch
        {5.0f, 1, all, Arm::Fists, true},    // sent to beat him up: walks up to him
        {5.0f, 2, all, Arm::Shotgun, true},  // not two at a time
        {7.0f, 1, all, Arm::Shotgun, true},
        {1.5f, 2, all, Arm::Shotgun},  // two in reach: no time for fists
        {6.0f, 1, all, Arm::Shotgun},
        {6.0f, 3, all, Arm::Smg},  // a group close up
        {12.0f, 1, all, Arm::Smg},
        {30.0f, 1, all, Arm::Rifle},
        {30.0f, 1, noRifleNoSmg, Arm::Handgun},  // the shotgun is kept for close work
        {12.0f, 1, noRifleNoSmg, Arm::Shotgun},
        {6.0f, 1, none, Arm::Fists},  // nothing loaded: fists, whatever the distance
    };
    for (const Case& c : cases)
        EXPECT_EQ(FightPlan::armFor(c.distance, c.near, c.loaded, c.beatUp), c.want)
            << c.distance << " m, " << c.near << " near";
}

TEST(FightPlanTest, AGrenadeGoesAtTheLargestGroupOfOfficersOutOfTheBlastsReach) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> officers;
        bool found;
        int caught;
        glm::vec2 at;
    };
    // The hero stands at the origin. The expected point is the mean of those caught: for the
    // three, y is (20 + 20 + 21.5) / 3 = 20.5.
    const Case cases[] = {
        {"one officer is no group", {{0, 12}}, false, 0, {}},
        {"two apart are no group", {{-6, 12}, {6, 12}}, false, 0, {}},
        {"a pair", {{-1, 12}, {1, 12}}, true, 2, {0, 12}},
        {"a pair so close the blast would reach him", {{-1, 5}, {1, 5}}, false, 0, {}},
        {"a pair too far to be worth the walk", {{-1, 40}, {1, 40}}, false, 0, {}},
        {"three together before a nearer pair",
         {{-1, 20}, {1, 20}, {0, 21.5f}, {-1, 10}, {1, 10}},
         true,
         3,
         {0, 20.5f}},
        {"of two pairs the nearer", {{-1, 20}, {1, 20}, {9, 10}, {11, 10}}, true, 2, {10, 10}},
    };
    for (const Case& c : cases) {
        FightPlan::Throw t;
        ASSERT_EQ(FightPlan::groupFor({0, 0}, c.officers, t), c.found) << c.what;
        // Without a group there is no throw to compare.
        if (!c.found) continue;
        EXPECT_EQ(t.caught, c.caught) << c.what;
        EXPECT_NEAR(t.at.x, c.at.x, 1e-4f) << c.what;
        EXPECT_NEAR(t.at.y, c.at.y, 1e-4f) << c.what;
        EXPECT_NEAR(t.distance, glm::length(c.at), 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace ct
