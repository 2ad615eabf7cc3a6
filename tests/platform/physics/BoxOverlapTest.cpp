#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/TriggerOverlap.h"

namespace ct::test {
namespace {

constexpr btScalar kPi = 3.14159265358979f;

// Two boxes as the trigger test meets them: collision objects with Bullet's
// own box shapes (their default margin inside the extents).
struct BoxPair {
    btBoxShape shapeA, shapeB;
    btCollisionObject a, b;
    BoxPair(const btVector3& halfA, const btTransform& ta, const btVector3& halfB,
            const btTransform& tb)
        : shapeA(halfA), shapeB(halfB) {
        a.setCollisionShape(&shapeA);
        b.setCollisionShape(&shapeB);
        a.setWorldTransform(ta);
        b.setWorldTransform(tb);
    }
    bool overlap() const { return TriggerOverlap::overlap(&a, &b); }
};

// Bullet's GJK (with EPA inside), on sharp boxes of the same size: the signed
// distance between them, below 0 when they overlap.
btScalar gjkDistance(const btVector3& halfA, const btTransform& ta, const btVector3& halfB,
                     const btTransform& tb) {
    btBoxShape a(halfA), b(halfB);
    a.setMargin(0);  // keeps the extents: the corners stay sharp
    b.setMargin(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    struct Closest : btDiscreteCollisionDetectorInterface::Result {
        btScalar distance = BT_LARGE_FLOAT;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            distance = std::min(distance, depth);
        }
    } out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.distance;
}

btTransform pose(const btVector3& degrees, const btVector3& at) {
    btQuaternion q;
    q.setEulerZYX(degrees.z() * kPi / 180, degrees.y() * kPi / 180, degrees.x() * kPi / 180);
    return btTransform(q, at);
}

std::string describe(const btVector3& v) {
    return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " +
           std::to_string(v.z()) + ")";
}

// Boxes turned so their edges cross, where only the axis across both edges
// separates them: none of the six face axes does. Each pair is also tried
// turned as a whole about three axes, so no edge lies along the world's axes.
TEST(BoxOverlapTest, CrossedEdgesAreApartOnlyAcrossTheEdges) {
    const btScalar r2 = std::sqrt(btScalar(2));
    struct Case {
        const char* what;
        btVector3 halfA, turnA, halfB, turnB;
        btVector3 along;  // B's centre goes out this way...
        btScalar reach;   // ...this far, plus the gap, to touch A edge to edge
    } cases[] = {
        // A's edge along z at x = sqrt 2, B's along y at its -x side.
        {"cubes turned about z and about y",
         {1, 1, 1},
         {0, 0, 45},
         {1, 1, 1},
         {0, 45, 0},
         {1, 0, 0},
         2 * r2},
        // B a tall slab: its edge reaches far past A's, above and below.
        {"cube against a slab turned about y",
         {1, 1, 1},
         {0, 0, 45},
         {1, 3, 1},
         {0, 45, 0},
         {1, 0, 0},
         2 * r2},
        // A's top edge along x, B's bottom edge along z.
        {"small cube over one turned about x",
         {1, 1, 1},
         {45, 0, 0},
         {0.5f, 0.5f, 0.5f},
         {0, 0, 45},
         {0, 1, 0},
         1.5f * r2},
    };
    const btTransform whole = pose({30, -20, 50}, {0, 0, 0});
    for (const Case& c : cases)
        for (bool turned : {false, true})
            for (btScalar gap : {btScalar(-0.02), btScalar(0.02)}) {
                SCOPED_TRACE(std::string(c.what) + (turned ? ", the pair turned" : "") + ", gap " +
                             std::to_string(gap));
                btTransform ta = pose(c.turnA, {0, 0, 0});
                btTransform tb = pose(c.turnB, c.along * (c.reach + gap));
                if (turned) {
                    ta = whole * ta;
                    tb = whole * tb;
                }
                const bool touching = gap < 0;
                ASSERT_EQ(gjkDistance(c.halfA, ta, c.halfB, tb) <= 0, touching) << "GJK";
                EXPECT_EQ(BoxPair(c.halfA, ta, c.halfB, tb).overlap(), touching);
            }
}

// Whether a world point lies in a box (on its faces counts).
bool holds(const btVector3& half, const btTransform& t, const btVector3& p) {
    const btVector3 l = t.invXform(p);
    for (int k = 0; k < 3; ++k)
        if (std::abs(l[k]) > half[k] + 1e-5f) return false;
    return true;
}

btScalar sign(btScalar x) { return x < 0 ? -1 : 1; }

// Random boxes turned about two and about all three axes, laid to touch at
// one point: an edge of one across an edge of the other (the contact only the
// edge axes see), or a corner of one on a face of the other. Then B goes 1 cm
// out along the contact's normal, where Bullet's GJK must find them 1 cm
// apart, or 1 cm in, where a point half way lies in both boxes. (GJK is not
// asked about the overlapping side: at shallow overlaps like these it now and
// then reports a gap of a few centimetres.)
TEST(BoxOverlapTest, AgreesWithGjkOnTurnedBoxesLaidToTouch) {
    std::mt19937 rng(20270103);
    auto unit = [&] { return btScalar(rng() >> 8) / btScalar(1 << 24); };  // [0, 1)
    auto range = [&](btScalar lo, btScalar hi) { return lo + (hi - lo) * unit(); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto half = [&] { return btVector3(range(0.1f, 1.5f), range(0.1f, 1.5f), range(0.1f, 1.5f)); };
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 900; ++i) {
        const btVector3 halfA = half(), halfB = half();
        // Even cases turn each box about two axes (a different one left out
        // each time), odd ones about all three.
        auto turn = [&](int skip) {
            btVector3 t(range(-180, 180), range(-180, 180), range(-180, 180));
            if (i % 2 == 0) t[skip] = 0;
            return t;
        };
        const btVector3 turnA = turn(i % 3), turnB = turn((i + 1) % 3);
        const btTransform ta = pose(turnA, {0, 0, 0});
        const btMatrix3x3 rb = pose(turnB, {0, 0, 0}).getBasis();
        auto axisA = [&](int k) { return ta.getBasis().getColumn(k); };
        auto axisB = [&](int k) { return rb.getColumn(k); };
        // The contact: its point, its normal (out of A, into B) and where
        // the point lies from B's centre.
        btVector3 point, normal, fromB(0, 0, 0);
        const int kind = i % 3;  // 0 edge across edge, 1 B's corner on A, 2 A's corner on B
        if (kind == 0) {
            const int ea = pick(3), eb = pick(3);
            normal = axisA(ea).cross(axisB(eb));
            if (normal.length() < 0.1f) continue;  // edges all but parallel
            normal = normal.normalized() * (pick(2) ? 1 : -1);
            // A's edge furthest along the normal, B's furthest against it,
            // met away from their ends.
            point = axisA(ea) * (halfA[ea] * range(-0.8f, 0.8f));
            fromB = axisB(eb) * (halfB[eb] * range(-0.8f, 0.8f));
            for (int k = 0; k < 3; ++k) {
                if (k != ea) point += axisA(k) * (sign(normal.dot(axisA(k))) * halfA[k]);
                if (k != eb) fromB -= axisB(k) * (sign(normal.dot(axisB(k))) * halfB[k]);
            }
        } else if (kind == 1) {
            const int f = pick(3);
            normal = axisA(f) * (pick(2) ? 1 : -1);
            point = normal * halfA[f];
            for (int k = 0; k < 3; ++k) {
                if (k != f) point += axisA(k) * (halfA[k] * range(-0.8f, 0.8f));
                fromB -= axisB(k) * (sign(normal.dot(axisB(k))) * halfB[k]);
            }
        } else {
            const int f = pick(3);
            normal = axisB(f) * (pick(2) ? 1 : -1);
            fromB = -normal * halfB[f];
            point = btVector3(0, 0, 0);
            for (int k = 0; k < 3; ++k) {
                point += axisA(k) * (sign(normal.dot(axisA(k))) * halfA[k]);
                if (k != f) fromB += axisB(k) * (halfB[k] * range(-0.8f, 0.8f));
            }
        }
        ++seen[kind];
        for (btScalar gap : {btScalar(-0.01), btScalar(0.01)}) {
            const btTransform tb(rb, point - fromB + normal * gap);
            SCOPED_TRACE("case " + std::to_string(i) + " (kind " + std::to_string(kind) + "): A " +
                         describe(halfA) + " turned " + describe(turnA) + ", B " + describe(halfB) +
                         " turned " + describe(turnB) + " at " + describe(tb.getOrigin()) +
                         ", gap " + std::to_string(gap));
            const bool touching = gap < 0;
            if (touching) {
                const btVector3 between = point + normal * (gap / 2);
                ASSERT_TRUE(holds(halfA, ta, between) && holds(halfB, tb, between));
            } else {
                ASSERT_NEAR(gjkDistance(halfA, ta, halfB, tb), gap, 1e-4f) << "GJK";
            }
            EXPECT_EQ(BoxPair(halfA, ta, halfB, tb).overlap(), touching);
        }
    }
    for (int n : seen) EXPECT_GT(n, 200);
}

}  // namespace
}  // namespace ct::test
