/*
 * Checks the math helpers, rotations and the random generator against values worked out by hand.
 * Rotations are compared by what they do to a direction vector or by the angle between them,
 * within a small tolerance. The random tests run two generators from one seed side by side and
 * need every draw on one to be matched on the other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using namespace ct;

namespace {

// Compares each component on its own, so a failure shows which axis is off; the tolerance absorbs
// float rounding in the trigonometry.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Math, EulerRoundTripsAndYawTurnsForwardTowardsX) {
    // Angles come back in the range 0 to 360: 270 must not return as -90, nor 350 as -10.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 45, 5)})
        expectNear(eulerFromQuat(quatFromEuler(e)), e);
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch down
}

TEST(Math, LookRotationAndRotateTowards) {
    glm::quat q = math::lookRotation({1, 0, 0});
    expectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
    glm::quat id(1, 0, 0, 0);
    // q is 90 degrees away from id, so a step of 30 stops 30 along the way, while a step of 500
    // stops at q and doesn't overshoot.
    EXPECT_NEAR(math::angle(id, math::rotateTowards(id, q, 30.0f)), 30.0f, 1e-2);
    EXPECT_NEAR(math::angle(q, math::rotateTowards(id, q, 500.0f)), 0.0f, 1e-2);
    expectNear(math::lookRotation({0, 1, 0}) * glm::vec3(0, 0, 1),
               {0, 1, 0});  // straight up is fine
}

TEST(Math, PingPongClampLerpAndSignedModulo) {
    // With length 1 the value goes up to 1 and back to 0 in a period of 2: 1.5 is halfway back,
    // and 2.25 is 0.25 into the next rise.
    EXPECT_FLOAT_EQ(math::pingPong(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(math::pingPong(1.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(math::pingPong(2.25f, 1.0f), 0.25f);
    // The factor is held to 1, so 2.0 gives the end value 10 and not 20.
    EXPECT_FLOAT_EQ(math::lerp(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(math::clamp01(7.0f), 1.0f);
    // The result takes the sign of the dividend: -7 is -2 * 3 - 1, and -7.5 is -3 * 2 - 1.5.
    EXPECT_EQ(math::signedMod(-7, 3), -1);
    EXPECT_FLOAT_EQ(math::signedMod(-7.5f, 2.0f), -1.5f);
}

TEST(Math, SaturatingAddHoldsAtTheEndsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Covers sums past either end, which stop at the limit, and sums that must stay exact: kMax +
    // kMin is -1, and (kMax - 20) + 20 lands right on kMax.
    const struct {
        int a, b, sum;
    } cases[] = {
        {1, 2, 3},          {kMax - 5, 20, kMax}, {kMax, kMax, kMax}, {kMin + 3, -10, kMin},
        {kMin, kMin, kMin}, {kMax, kMin, -1},     {-5, 5, 0},         {kMax - 20, 20, kMax}};
    for (const auto& c : cases)
        EXPECT_EQ(math::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Math, RandomIsSeededAndRespectsItsBounds) {
    // Both generators must make the same draws in the same order. That is why b also draws values
    // nobody looks at; leaving one out would break the comparison of x in the next round.
    Random a(7), b(7);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        int y = a.rangeInclusive(1, 2);
        b.rangeInclusive(1, 2);
        // Shows that the upper bound of rangeInclusive is really reached, which a check on limits
        // alone couldn't.
        sawTop |= y == 2;
        EXPECT_LE(glm::length(a.insideUnitSphere()), 1.0f);
        b.insideUnitSphere();
    }
    EXPECT_TRUE(sawTop);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

// A replay recorded on one build must play the same on another: a random point takes its
// coordinates from the generator in the order x, y, z whatever order the compiler evaluates a
// call's arguments in (GCC and clang differ).
TEST(Math, RandomPointsDrawTheirCoordinatesInOrder) {
    for (uint64_t seed : {1u, 7u, 42u}) {
        Random points(seed), draws(seed);
        for (int i = 0; i < 50; ++i) {
            const glm::vec3 p = points.insideUnitSphere();
            glm::vec3 d;
            // Points outside the unit ball are thrown away whole and all three coordinates drawn
            // again. The number of draws per point therefore varies, and one draw too many or too
            // few would shift all later points.
            do {
                d.x = draws.range(-1.0f, 1.0f);
                d.y = draws.range(-1.0f, 1.0f);
                d.z = draws.range(-1.0f, 1.0f);
            } while (glm::dot(d, d) > 1.0f);
            ASSERT_EQ(p, d) << "seed " << seed << ", point " << i;
            // The circle draws from the same stream straight after the sphere, so this also checks
            // that the sphere left the generator in the right place.
            const glm::vec2 c = points.insideUnitCircle();
            glm::vec2 e;
            do {
                e.x = draws.range(-1.0f, 1.0f);
                e.y = draws.range(-1.0f, 1.0f);
            } while (glm::dot(e, e) > 1.0f);
            ASSERT_EQ(c, e) << "seed " << seed << ", point " << i;
        }
    }
}

}  // namespace
