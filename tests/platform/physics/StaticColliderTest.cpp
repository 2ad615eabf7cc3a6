/*
 * Checks that edits to a still wall show up in ray casts after exactly one physics step. Each
 * table row holds an edit, the distance at which the ray should then meet a face, and the depth at
 * which to look. The loop loads the scene afresh per row, steps once to reach the known start,
 * applies the edit, steps again and measures. A further step without an edit must give the same
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A still wall (a child of Holder) whose near face a ray along +X meets at
// 4.5 m, a wall behind it at 19.5 m, and a spare parent one metre back.
const char* kWalls = R"({"objects": [
  {"name": "Holder", "children": [
     {"name": "Wall", "position": [5, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]}]},
  {"name": "Back", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 4, 4]}]},
  {"name": "Spare", "position": [-1, 0, 0]}
]})";

class StaticColliderTest : public EngineFixture {
protected:
    // Where a ray along +X at depth z first meets a solid collider; -1 for a miss.
    static float faceAt(float z = 0.0f) {
        // Triggers are ignored, so a wall turned into a volume lets the ray through to Back at
        // 19.5. The -1 for a miss can't be mistaken for a distance and so fails every row.
        RaycastHit hit;
        if (!Physics::raycast({0, 0, z}, {1, 0, 0}, hit, Physics::kInfinity, Physics::kAllLayers,
                              QueryTriggers::Ignore))
            return -1.0f;
        return hit.distance;
    }
};

// However a still collider is changed, the next physics step has it where and
// as it now is.
TEST_F(StaticColliderTest, EditsReachThePhysicsWorldAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& wall)> edit;
        float face;
        float rayZ = 0.0f;  // where the ray looks for it
    } cases[] = {
        {"size set by a script",
         [](Engine&, GameObject& w) {
             // Growth is about the centre: 3 m wide at x = 5 spans 3.5 to 6.5.
             w.getComponent<BoxCollider>()->setSize({3, 4, 4});
         },
         3.5f},
        {"centre set by a script",
         [](Engine&, GameObject& w) {
             w.getComponent<BoxCollider>()->setCenter({-1, 0, 0});
         },
         3.5f},
        {"made a volume by a script",
         [](Engine&, GameObject& w) { w.getComponent<BoxCollider>()->setTrigger(true); }, 19.5f},
        {"size set by name",
         [](Engine&, GameObject& w) {
             setReflectedField(*w.getComponent<BoxCollider>(), "size", Json::parse("[3,4,4]"));
         },
         3.5f},
        {"centre set by name",
         [](Engine&, GameObject& w) {
             setReflectedField(*w.getComponent<BoxCollider>(), "center", Json::parse("[-1,0,0]"));
         },
         3.5f},
        {"made a volume by name",
         [](Engine&, GameObject& w) {
             setReflectedField(*w.getComponent<BoxCollider>(), "isTrigger", Json::parse("true"));
         },
         19.5f},
        {"moved",
         [](Engine&, GameObject& w) {
             w.transform().setLocalPosition({4, 0, 0});
         },
         3.5f},
        {"moved aside",
         [](Engine&, GameObject& w) {
             // The wall now covers z = 8 to 12, and Back only z = -2 to 2. A ray at z = 10
             // therefore misses altogether unless the wall really moved there.
             w.transform().setLocalPosition({5, 0, 10});
         },
         4.5f, 10.0f},
        {"turned",
         [](Engine&, GameObject& w) {
             // The quarter turn lays the 4 m side along X, so the face is at 5 - 2 = 3.
             w.transform().setLocalEulerAngles({0, 90, 0});
         },
         3.0f},
        {"scaled",
         [](Engine&, GameObject& w) {
             w.transform().setLocalScale({3, 1, 1});
         },
         3.5f},
        {"its parent moved",
         [](Engine&, GameObject& w) {
             w.parent()->transform().setPosition({-1, 0, 0});
         },
         3.5f},
        {"its parent scaled",
         [](Engine&, GameObject& w) {
             // The parent's scale stretches the wall's offset as well as its width: centre 10,
             // half width 1, face 9.
             w.parent()->transform().setLocalScale({2, 1, 1});
         },
         9.0f},
        {"given a new parent",
         [](Engine& e, GameObject& w) { w.setParent(e.find("/Spare"), false); }, 3.5f},
        {"deactivated", [](Engine&, GameObject& w) { w.setActive(false); }, 19.5f},
        {"its parent deactivated", [](Engine&, GameObject& w) { w.parent()->setActive(false); },
         19.5f},
        {"collider disabled",
         [](Engine&, GameObject& w) { w.getComponent<BoxCollider>()->setEnabled(false); }, 19.5f},
        {"changed while inactive, then activated",
         [](Engine& e, GameObject& w) {
             // The step in between runs with the wall inactive, so both edits fall while it is out
             // of play. Activation must bring in the new state: 7 - 1.5 = 5.5.
             w.setActive(false);
             e.frame(Engine::kFixedStep);
             w.getComponent<BoxCollider>()->setSize({3, 4, 4});
             w.transform().setLocalPosition({7, 0, 0});
             w.setActive(true);
         },
         5.5f},
        {"changed, then destroyed",
         [](Engine& e, GameObject& w) {
             w.transform().setLocalPosition({4, 0, 0});
             e.destroy(&w);
             e.frame(0.0);  // gone before the next step
         },
         19.5f},
        {"changed, then its collider destroyed",
         [](Engine& e, GameObject& w) {
             // Here the wall object survives and only its collider goes, with a size change still
             // pending.
             w.getComponent<BoxCollider>()->setSize({3, 4, 4});
             e.destroy(w.getComponent<BoxCollider>());
             e.frame(0.0);
         },
         19.5f},
        {"changed twice in one frame",
         [](Engine&, GameObject& w) {
             // The last position and the size must both count: 4 - 1.5 = 2.5. Keeping the first
             // move would give 0.5, losing the size 3.5.
             w.transform().setLocalPosition({2, 0, 0});
             w.getComponent<BoxCollider>()->setSize({3, 4, 4});
             w.transform().setLocalPosition({4, 0, 0});
         },
         2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScene(kWalls);
        engine->frame(Engine::kFixedStep);
        ASSERT_NEAR(faceAt(), 4.5f, 1e-3f);
        c.edit(*engine, obj("/Holder/Wall"));
        // Read after the edit, because some edits run frames of their own.
        const uint64_t steps = PhysicsWorld::get().stepCount();
        engine->frame(Engine::kFixedStep);
        // Pins the frame to a single step, so a change that needs two steps to arrive can't pass.
        ASSERT_EQ(PhysicsWorld::get().stepCount(), steps + 1);
        EXPECT_NEAR(faceAt(c.rayZ), c.face, 1e-3f);
        // And it stays so.
        engine->frame(Engine::kFixedStep);
        EXPECT_NEAR(faceAt(c.rayZ), c.face, 1e-3f);
    }
}

}  // namespace
}  // namespace ct::test
