/*
 * Checks ray, sphere and capsule queries against scenes whose distances can be worked out by hand.
 * The fixture loads a row of objects along X before each test, and the tests query it as it is,
 * add objects to it or replace it. Most are tables of cases run through one loop, with a null
 * expected name standing for a miss. The large ray test instead compares the engine with its own
 * box-by-box search. Where objects have been moved, a fixed step runs before the queries that
 * expect them in their new place.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Three walls across the X axis at x = 5, 10 and 15 (layers 0, 3 and 0), a
// trigger volume at x = 2 on layer 4, and a small dynamic ball at x = 20.
class QueryTest : public EngineFixture {
protected:
    // Boxes are 1 m thick along X, so each near face lies half a metre before its centre: Zone at
    // 1.5, WallA at 4.5, WallB at 9.5, WallC at 14.5. They reach 2 m from the axis in Y and Z. The
    // ball has no gravity, so it stays at x = 20 when a test steps the engine. Many expected
    // distances below rest on these numbers.
    void SetUp() override {
        EngineFixture::SetUp();
        engine->loadSceneJson("Q", Json::parse(R"({"objects": [
          {"name": "WallA", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
          {"name": "WallB", "layer": 3, "position": [10, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
          {"name": "WallC", "position": [15, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
          {"name": "Zone", "layer": 4, "position": [2, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 4, 4]}]},
          {"name": "Ball", "position": [20, 0, 0], "components": [
             {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5}]}
        ]})"),
                              "Q.json");
        engine->frame(0.0);
    }
    // Sorted, so that a test does not depend on the order in which a query returns colliders.
    // Duplicates are kept, so a collider returned twice fails the comparison.
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        out.reserve(cs.size());
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(QueryTest, RaycastFindsNearestWithinMaskAndLength) {
    // The expected distance is the near face less the origin: WallC from x = 12 is 14.5 - 12 =
    // 2.5, and the ball from x = 17 is 20 - 0.5 - 17 = 2.5. It is in metres whatever the length of
    // dir, so {3, 0, 0} still gives 4.5 for WallA. The mask ~(1 << 4) leaves out only Zone's
    // layer.
    struct Case {
        const char* what;
        glm::vec3 origin, dir;
        float maxDistance;
        int mask;
        QueryTriggers triggers;
        const char* expect;  // nullptr: a miss
        float distance;
    } cases[] = {
        {"nearest is the volume",
         {0, 0, 0},
         {1, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         "Zone",
         1.5f},
        {"volumes ignored",
         {0, 0, 0},
         {1, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Ignore,
         "WallA",
         4.5f},
        {"direction need not be unit",
         {0, 0, 0},
         {3, 0, 0},
         Physics::kInfinity,
         ~(1 << 4),
         QueryTriggers::Collide,
         "WallA",
         4.5f},
        {"mask picks layer 3",
         {0, 0, 0},
         {1, 0, 0},
         Physics::kInfinity,
         1 << 3,
         QueryTriggers::Collide,
         "WallB",
         9.5f},
        {"from between walls",
         {12, 0, 0},
         {1, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         "WallC",
         2.5f},
        {"body hit carries its body",
         {17, 0, 0},
         {1, 0, 0},
         10.0f,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         "Ball",
         2.5f},
        {"too short",
         {0, 0, 0},
         {1, 0, 0},
         1.4f,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         nullptr,
         0},
        {"just long enough",
         {0, 0, 0},
         {1, 0, 0},
         4.6f,
         ~(1 << 4),
         QueryTriggers::Collide,
         "WallA",
         4.5f},
        {"away from everything",
         {0, 0, 0},
         {-1, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         nullptr,
         0},
        {"over the walls",
         {0, 3, 0},
         {1, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         nullptr,
         0},
        {"empty mask",
         {0, 0, 0},
         {1, 0, 0},
         Physics::kInfinity,
         0,
         QueryTriggers::Collide,
         nullptr,
         0},
        {"zero direction",
         {0, 0, 0},
         {0, 0, 0},
         Physics::kInfinity,
         Physics::kAllLayers,
         QueryTriggers::Collide,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so a result left by an earlier ray cannot pass for this one.
        RaycastHit hit;
        bool got = Physics::raycast(c.origin, c.dir, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit must give the same answer as the one that fills it in.
        EXPECT_EQ(got, Physics::raycast(c.origin, c.dir, c.maxDistance, c.mask, c.triggers));
        if (!c.expect) {
            EXPECT_FALSE(got) << (got ? hit.gameObject->name() : "");
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name(), c.expect);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // This and the normal check hold because every case that expects a hit travels along +X
        // and meets a face or the ball head on. A hit in another direction would need its own
        // expected point and normal.
        EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address. Only the ball has a Rigidbody, so the walls and the volume must report none.
        EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.expect) == "Ball");
    }
}

// Rays through a small town of boxes, still and moving, stacked and side by
// side, find the nearest box a plain test of every box finds, from above at a
// slant and along the street, whichever tree of the broadphase holds it.
TEST_F(QueryTest, RaysFindTheNearestOfManyBoxes) {
    // The list of boxes below has to be everything a ray can meet, since the search knows of
    // nothing else; the fixture's walls would be hits it cannot explain.
    loadScene(R"({"objects": []})");
    struct Box {
        std::string name;
        glm::vec3 centre, size;
    };
    std::vector<Box> boxes = {{"Ground", {0, -0.5f, 0}, {80, 1, 80}}};
    for (int i = 0; i < 36; ++i) {
        // Heights run from 2 to 12 m in a mixed order, so neighbours differ: House0 is 2 m tall
        // and House1 is 9 m. Half the height as the centre's y puts each base on the ground's top
        // at y = 0.
        const float h = 2.0f + float((i * 7) % 11);
        const int row = i / 6;
        boxes.push_back({"House" + std::to_string(i),
                         {-25.0f + 10.0f * float(i % 6), h * 0.5f, -25.0f + 10.0f * float(row)},
                         {4.0f + float(i % 3), h, 5.0f + float(i % 4)}});
    }
    // Cars on the street and a box standing on a roof.
    for (int i = 0; i < 8; ++i)
        boxes.push_back({"Car" + std::to_string(i),
                         {-20.0f + 6.0f * float(i), 0.75f, 0.1f * float(i) - 20.0f},
                         {2, 1.5f, 4}});
    boxes.push_back({"Chimney", {-25, 2.0f + 3.0f + 1.0f, -25}, {1, 2, 1}});
    for (const Box& b : boxes) {
        GameObject& o = engine->createObject(b.name);
        o.transform().setPosition(b.centre);
        // Only the cars get a body; the other boxes are colliders without one, so both kinds are
        // among the hits.
        if (b.name.rfind("Car", 0) == 0) o.addComponent<Rigidbody>().setKinematic(true);
        o.addComponent<BoxCollider>().setSize(b.size);
    }
    // Still colliders settle into the broadphase's still tree over a few steps.
    for (int i = 0; i < 5; ++i) engine->frame(Engine::kFixedStep);
    // Cuts the ray with the three pairs of planes of each box. t0 is the latest entry and t1 the
    // earliest exit, and the ray meets the box when t0 <= t1. Straight down from y = 40, the
    // ground spans -1 to 0, giving an entry at 40 and an exit at 41. Returns an empty name for a
    // miss, and also gives the runner-up's distance.
    auto nearest = [&](const glm::vec3& from, const glm::vec3& dir, float& best, float& second) {
        std::string name;
        best = second = 1e9f;
        for (const Box& b : boxes) {
            // Starting at 0 drops boxes behind the ray. A start inside a box would count as a hit
            // at 0, which the engine does not report, so every ray has to start outside all boxes:
            // they do, at y = 40 or x = -45.
            float t0 = 0.0f, t1 = 1e9f;
            for (int k = 0; k < 3; ++k) {
                const float lo = b.centre[k] - b.size[k] * 0.5f,
                            hi = b.centre[k] + b.size[k] * 0.5f;
                // A ray parallel to these planes never crosses them, and dividing by dir[k] would
                // blow up. If it runs outside them, 2e9 puts t0 beyond any t1 and the box is
                // rejected; if between them, this axis sets no limit.
                if (std::abs(dir[k]) < 1e-9f) {
                    if (from[k] < lo || from[k] > hi) t0 = 2e9f;
                    continue;
                }
                float a = (lo - from[k]) / dir[k], c = (hi - from[k]) / dir[k];
                // With a negative direction the high plane is met first, so the two are put in
                // order of travel.
                if (a > c) std::swap(a, c);
                t0 = std::max(t0, a);
                t1 = std::min(t1, c);
            }
            if (t0 > t1 || t0 >= 1e9f) continue;
            // When two boxes tie, the first keeps the name and the other becomes the runner-up at
            // the same distance, which tells the caller that the name is not certain.
            if (t0 < best) {
                second = best;
                best = t0;
                name = b.name;
            } else if (t0 < second) {
                second = t0;
            }
        }
        return name;
    };
    struct Case {
        const char* what;
        glm::vec3 from, dir;
    } cases[] = {
        {"straight down", {0, 40, 0}, {0, -1, 0}},
        {"down at a slant", {0, 40, 0}, {0.4f, -1, 0.25f}},
        {"down the other slant", {0, 40, 0}, {-0.3f, -1, 0.5f}},
        {"along the street", {-45, 0.7f, 0}, {1, 0, 0.02f}},
        {"low along the cars", {-45, 0.5f, -19.6f}, {1, 0, 0}},
    };
    int hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 21; ++i)
            for (int k = 0; k < 21; ++k) {
                glm::vec3 from = c.from;
                // Off the boxes' faces, so no ray only grazes one.
                if (c.dir.y < 0)
                    from += glm::vec3(-30.13f + 3.07f * float(i), 0, -30.29f + 3.03f * float(k));
                else
                    from += glm::vec3(0, 0.31f * float(i), -30.29f + 3.03f * float(k));
                // The search measures in lengths of dir, so only a unit vector makes its result
                // comparable with hit.distance in metres.
                const glm::vec3 dir = glm::normalize(c.dir);
                float best, second;
                const std::string expect = nearest(from, dir, best, second);
                RaycastHit hit;
                // The search has no length limit, so this one must exceed any true hit. The
                // steepest slant, from 40 m up, reaches the ground after about 46 m, and the level
                // rays cross less than 80 m of town, so 200 m cuts nothing off.
                const bool got = Physics::raycast(from, dir, hit, 200.0f);
                ASSERT_EQ(got, !expect.empty()) << from.x << "," << from.y << "," << from.z;
                if (!got) continue;
                ++hits;
                EXPECT_NEAR(hit.distance, best, 2e-3f)
                    << expect << " from " << from.x << "," << from.y << "," << from.z;
                // When the two nearest boxes are within a centimetre of each other, either may
                // rightly be named, so only the distance is checked.
                if (second - best > 1e-2f) {
                    EXPECT_EQ(hit.gameObject->name(), expect);
                }
            }
    }
    // Keeps the test from passing on misses alone. There are 5 * 21 * 21 = 2205 rays, and the 441
    // straight down all land on something, as the ground reaches 40 m each way.
    EXPECT_GT(hits, 1000);
}

TEST_F(QueryTest, KinematicBodyMovesItsColliderForQueries) {
    GameObject& door = engine->createObject("Door");
    door.transform().setPosition({0, 0, 30});
    door.addComponent<Rigidbody>().setKinematic(true);
    door.addComponent<BoxCollider>().setSize({4, 4, 1});
    RaycastHit hit;
    // Queried before any frame has run, so a collider must be found as soon as it is added. Its
    // near face is at 30 - 0.5 = 29.5.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    door.transform().setPosition({0, 0, 20});
    engine->frame(Engine::kFixedStep);
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    // A static collider moved by a script follows too.
    obj("/WallA").transform().setPosition({5, 0, 40});
    engine->frame(Engine::kFixedStep);
    EXPECT_EQ(names(Physics::overlapSphere({5, 0, 40}, 0.1f)), std::vector<std::string>{"WallA"});
    // The old place must be empty too, so that a stale copy left behind would be caught.
    EXPECT_TRUE(Physics::overlapSphere({5, 0, 0}, 0.1f).empty());
}

TEST_F(QueryTest, RaycastAgainstTurnedBoxAndFromInside) {
    GameObject& beam = engine->createObject("Beam");
    beam.transform().setPosition({0, 0, 20});
    beam.transform().setEulerAngles({0, 90, 0});  // its 4 m length now runs along Z
    beam.addComponent<BoxCollider>().setSize({4, 2, 2});
    RaycastHit hit;
    // Turned, the beam covers z from 18 to 22. Unturned it would cover 19 to 21, and the ray would
    // measure 19.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, &beam);
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // Slanting up through its side face.
    ASSERT_TRUE(Physics::raycast({0, -3, 20}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    // From inside, the box is not seen.
    EXPECT_FALSE(Physics::raycast({0, 0, 20}, {0, 0, 1}));
    // Tried both ways with no length limit, so the far face must not count as a hit from within
    // either.
    EXPECT_FALSE(Physics::raycast({0, 0, 20}, {0, 0, -1}));
}

TEST_F(QueryTest, OverlapSphereFindsTouchingAndInside) {
    using V = std::vector<std::string>;
    // The gap between WallA's far face at 5.5 and WallB's near face at 9.5 is 4 m, so from its
    // middle a radius of 2.1 reaches both and 1.9 neither. The extra parentheses keep the macro
    // from splitting its arguments at the comma in the braces.
    EXPECT_EQ(names(Physics::overlapSphere({7.5f, 0, 0}, 2.1f)), (V{"WallA", "WallB"}));
    EXPECT_EQ(names(Physics::overlapSphere({7.5f, 0, 0}, 1.9f)), V{});
    EXPECT_EQ(names(Physics::overlapSphere({7.5f, 0, 0}, 2.1f, 1 << 3)), V{"WallB"});
    // Wholly inside a wall.
    EXPECT_EQ(names(Physics::overlapSphere({5, 0, 0}, 0.2f)), V{"WallA"});
    // Without a trigger argument volumes are included, unlike in the capsule queries below.
    EXPECT_EQ(names(Physics::overlapSphere({2, 0, 0}, 0.2f)), V{"Zone"});
    EXPECT_EQ(
        names(Physics::overlapSphere({2, 0, 0}, 0.2f, Physics::kAllLayers, QueryTriggers::Ignore)),
        V{});
    // The ball begins at x = 19.5: this sphere reaches 19.6, and the next one only 19.4.
    EXPECT_EQ(names(Physics::overlapSphere({18.6f, 0, 0}, 1.0f)), V{"Ball"});
    EXPECT_EQ(names(Physics::overlapSphere({18.4f, 0, 0}, 1.0f)), V{});
}

// An upright capsule 0.5 in radius round the segment 1 m long centred on `at`.
Capsule capsuleAt(glm::vec3 at) {
    // The end points are the centres of the round caps, so the whole shape is 2 m tall, from 1 m
    // below `at` to 1 m above it.
    return {at - glm::vec3(0, 0.5f, 0), at + glm::vec3(0, 0.5f, 0), 0.5f};
}

TEST_F(QueryTest, CapsuleCastMeetsWhatItsWidthTouches) {
    // A filter returns true for a collider to leave out; an empty one leaves out nothing.
    const ColliderFilter skipWallA = [](const Collider& c) {
        return c.gameObject().name() == "WallA";
    };
    // Distances are how far the capsule travels until its surface touches: 4.5 - 0.5 = 4 to WallA.
    // At z = 2.3 it is 0.3 m past the wall's edge, so its round side meets the corner sqrt(0.25 -
    // 0.09) = 0.4 m ahead of the axis, after 4.1 m. At z = 2.6 the 0.6 m gap exceeds the radius.
    // Starts at x = 4.2 are 0.2 m deep in the wall, and only motion further in is stopped, at
    // distance 0.
    struct Case {
        const char* what;
        glm::vec3 at, dir;
        float maxDistance;
        int mask;
        ColliderFilter skip;
        const char* expect;  // nullptr: a miss
        float distance;
    } cases[] = {
        {"volumes never stop it", {0, 0, 0}, {1, 0, 0}, 20, Physics::kAllLayers, {}, "WallA", 4.0f},
        {"its side grazes a wall a ray from its axis misses",
         {0, 0, 2.3f},
         {1, 0, 0},
         20,
         Physics::kAllLayers,
         {},
         "WallA",
         4.1f},  // round the wall's corner
        {"clear of the wall's edge",
         {0, 0, 2.6f},
         {1, 0, 0},
         20,
         Physics::kAllLayers,
         {},
         nullptr,
         0},
        {"too short", {0, 0, 0}, {1, 0, 0}, 3.9f, Physics::kAllLayers, {}, nullptr, 0},
        {"mask picks layer 3", {0, 0, 0}, {1, 0, 0}, 20, 1 << 3, {}, "WallB", 9.0f},
        {"filter passes through",
         {0, 0, 0},
         {1, 0, 0},
         20,
         Physics::kAllLayers,
         skipWallA,
         "WallB",
         9.0f},
        {"a body", {17, 0, 0}, {2, 0, 0}, 20, Physics::kAllLayers, {}, "Ball", 2.0f},
        {"touching, pressing on",
         {4.0f, 0, 0},
         {1, 0, 0},
         1,
         Physics::kAllLayers,
         {},
         "WallA",
         0.0f},
        {"touching, stepping away",
         {4.0f, 0, 0},
         {-1, 0, 0},
         3,
         Physics::kAllLayers,
         {},
         nullptr,
         0},
        {"sunk in, stepping away",
         {4.2f, 0, 0},
         {-1, 0, 0},
         3,
         Physics::kAllLayers,
         {},
         nullptr,
         0},
        {"sunk in, along the face",
         {4.2f, 0, 0},
         {0, 0, 1},
         1,
         Physics::kAllLayers,
         {},
         nullptr,
         0},
        {"sunk in, pressing on",
         {4.2f, 0, 0},
         {1, 0, 0},
         1,
         Physics::kAllLayers,
         {},
         "WallA",
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got =
            Physics::capsuleCast(capsuleAt(c.at), c.dir, hit, c.maxDistance, c.skip, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(got) << (got ? hit.gameObject->name() : "");
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 0.03f);
        // The normal must face against the motion, even when the cast starts in contact. The limit
        // is loose because a corner hit is slanted: at z = 2.3 the dot product is about -0.8.
        EXPECT_LT(glm::dot(hit.normal, glm::normalize(c.dir)), -0.5f);
        EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.expect) == "Ball");
    }
    RaycastHit hit;
    // With no direction there is no sweep, so the answer is a miss, as with rays.
    EXPECT_FALSE(Physics::capsuleCast(capsuleAt({0, 0, 0}), {0, 0, 0}, hit, 20));
}

// A mover's sweep and push-out start inside its own body and leave it out by
// filter; a body is passed over only when every one of its parts is.
TEST_F(QueryTest, CapsuleAndRayQueriesSkipABodyOnlyWhenAllItsPartsAre) {
    // A body at z = 30 with a shell round the capsule's start and a bumper
    // 3 m along X (its own child, so one compound), and a wall beyond.
    GameObject& cart = engine->createObject("Cart");
    cart.transform().setPosition({0, 0, 30});
    cart.addComponent<Rigidbody>().setKinematic(true);
    cart.addComponent<BoxCollider>().setSize({2, 3, 2});
    GameObject& bumper = engine->createObject("Bumper", &cart);
    // This is a world position although the bumper is a child, so it covers x from 2.5 to 3.5 at
    // the cart's z.
    bumper.transform().setPosition({3, 0, 30});
    bumper.addComponent<BoxCollider>().setSize({1, 3, 2});
    GameObject& wall = engine->createObject("Far");
    wall.transform().setPosition({8, 0, 30});
    wall.addComponent<BoxCollider>().setSize({1, 4, 4});
    engine->frame(Engine::kFixedStep);

    auto skipping = [](const std::vector<std::string>& names) -> ColliderFilter {
        // Copies the list into the filter, which is stored in the table and called long after the
        // argument is gone.
        return [names](const Collider& c) {
            return std::find(names.begin(), names.end(), c.gameObject().name()) != names.end();
        };
    };
    // Near faces along +X are the cart at -1, the bumper at 2.5 and the wall at 7.5. A ray from x
    // = -5 therefore measures 4, 7.5 or 12.5, and the capsule at x = 0.2 travels 2.5 - 0.5 - 0.2 =
    // 1.8 or 7.5 - 0.5 - 0.2 = 6.8.
    struct Case {
        const char* what;
        ColliderFilter skip;
        const char*
            castHits;  // along +X from inside the shell, which a sweep from inside does not see
        float distance;
        bool pushed;          // out of the shell
        const char* rayHits;  // along +X from 5 m before the shell
        float rayDistance;
    } cases[] = {
        {"shell skipped, bumper still stops it", skipping({"Cart"}), "Bumper", 1.8f, false,
         "Bumper", 7.5f},
        {"bumper skipped, the shell still holds it", skipping({"Bumper"}), "Far", 6.8f, true,
         "Cart", 4.0f},
        {"the whole body skipped", skipping({"Cart", "Bumper"}), "Far", 6.8f, false, "Far", 12.5f},
        {"someone else's part skipped", skipping({"Far"}), "Bumper", 1.8f, true, "Cart", 4.0f},
    };
    // Set off centre so that +X is the shortest way out of the shell: 0.8 m to the face plus the
    // 0.5 m radius. The sweep along +X thus leads outwards.
    const Capsule inShell = capsuleAt({0.2f, 0, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::capsuleCast(inShell, {1, 0, 0}, hit, 20, c.skip));
        EXPECT_EQ(hit.gameObject->name(), c.castHits);
        EXPECT_NEAR(hit.distance, c.distance, 0.05f);
        // Only whether there is a push matters here, and 0.1 m lies well between none and the 1.3
        // m needed to leave the shell.
        EXPECT_EQ(glm::length(Physics::capsulePenetration(inShell, c.skip)) > 0.1f, c.pushed);
        ASSERT_TRUE(Physics::raycast({-5, 0, 30}, {1, 0, 0}, hit, 30, c.skip));
        EXPECT_EQ(hit.gameObject->name(), c.rayHits);
        EXPECT_NEAR(hit.distance, c.rayDistance, 1e-3f);
    }
}

TEST_F(QueryTest, CapsulePenetrationPushesOutOfSolids) {
    const ColliderFilter skipWallA = [](const Collider& c) {
        return c.gameObject().name() == "WallA";
    };
    // The push is what to add to the capsule's position to free it. At x = 4.2 its side reaches
    // 4.7, 0.2 m past WallA's face at 4.5, hence -0.2. At y = 2.8 its lower end is at 1.8, 0.2 m
    // below the wall's top, hence +0.2 in Y.
    struct Case {
        const char* what;
        glm::vec3 at;
        ColliderFilter skip;
        glm::vec3 push;
    } cases[] = {
        {"clear", {0, 0, 0}, {}, {0, 0, 0}},
        {"touching is clear", {3.99f, 0, 0}, {}, {0, 0, 0}},
        {"a volume is no solid", {2, 0, 0}, {}, {0, 0, 0}},
        {"sunk into a wall's face", {4.2f, 0, 0}, {}, {-0.2f, 0, 0}},
        {"from the other side", {5.8f, 0, 0}, {}, {0.2f, 0, 0}},
        {"sunk into a wall's top", {5, 2.8f, 0.5f}, {}, {0, 0.2f, 0}},
        {"a centimetre above it", {5, 3.01f, 0.5f}, {}, {0, 0, 0}},
        {"a hair above it", {5, 3.0005f, 0.5f}, {}, {0, 0, 0}},
        {"filtered out", {4.2f, 0, 0}, skipWallA, {0, 0, 0}},
        {"into a body", {19.2f, 0, 0}, {}, {-0.2f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 push = Physics::capsulePenetration(capsuleAt(c.at), c.skip);
        EXPECT_NEAR(push.x, c.push.x, 0.02f);
        EXPECT_NEAR(push.y, c.push.y, 0.02f);
        EXPECT_NEAR(push.z, c.push.z, 0.02f);
    }
    // Deep inside: the way out is found, whichever side.
    const glm::vec3 push = Physics::capsulePenetration(capsuleAt({5.1f, 0, 0}));
    EXPECT_GT(glm::length(push), 0.5f);
    // One push must be enough. The extra 5 percent absorbs small errors in its length, so that the
    // second query can be held to exactly zero.
    EXPECT_FALSE(Physics::capsulePenetration(capsuleAt(glm::vec3(5.1f, 0, 0) + push * 1.05f)) !=
                 glm::vec3(0.0f));
}

}  // namespace
}  // namespace ct::test
