#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// A car body with two child colliders (chassis and roof) above the ground.
const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [40, 1, 40]}, {"type": "TestContactLog"}]},
  {"name": "Car", "position": [0, 3, 0], "components": [
     {"type": "Rigidbody", "mass": 1200}, {"type": "TestContactLog"}],
   "children": [
     {"name": "Chassis", "components": [{"type": "BoxCollider", "size": [2, 1, 4]}, {"type": "TestContactLog"}]},
     {"name": "Roof", "position": [0, 0.75, 0], "components": [{"type": "BoxCollider", "size": [1.5, 0.5, 2]}, {"type": "TestContactLog"}]}
   ]}
]})";

class BodyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        types().add<ContactLog>("TestContactLog");
        loadScene(kScene);
    }
    ContactLog& log(const std::string& path) { return *obj(path).getComponent<ContactLog>(); }
};

TEST_F(BodyTest, ChildCollidersMoveWithTheBodyAndReportToIt) {
    engine->runFrames(90);
    // Chassis half height 0.5 resting on the ground at 0.
    EXPECT_NEAR(obj("/Car").transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(obj("/Car/Roof").transform().position().y, 1.25f, 0.03f);
    EXPECT_EQ(log("/Car").count("hit:Ground"), 1) << log("/Car").joined();
    EXPECT_EQ(log("/Car/Chassis").count("hit:Ground"), 1);
    EXPECT_TRUE(log("/Car/Roof").events.empty()) << log("/Car/Roof").joined();
    ContactLog& g = log("/Ground");
    ASSERT_EQ(g.count("hit:Chassis"), 1) << g.joined();
    EXPECT_EQ(g.collisions.front().rigidbody, obj("/Car").getComponent<Rigidbody>());
    EXPECT_EQ(g.collisions.front().collider, obj("/Car/Chassis").getComponent<BoxCollider>());

    // A ray from above strikes the roof, which belongs to the car's body.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &obj("/Car/Roof"));
    EXPECT_EQ(hit.rigidbody, obj("/Car").getComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.5f, 0.03f);
    // Beside the roof it meets the chassis.
    ASSERT_TRUE(Physics::raycast({0.9f, 10, 1.9f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &obj("/Car/Chassis"));
}

TEST_F(BodyTest, WithoutItsBodyTheCarStandsStatic) {
    engine->runFrames(10);
    engine->destroy(obj("/Car").getComponent<Rigidbody>());
    engine->frame();
    glm::vec3 at = obj("/Car").transform().position();
    engine->runFrames(30);
    EXPECT_EQ(obj("/Car").transform().position(), at);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject, &obj("/Car/Roof"));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(BodyTest, SceneChangeEndsContactsQuietly) {
    engine->runFrames(90);
    ASSERT_GT(PhysicsWorld::get().contactCount(), 0u);
    loadScene(R"({"objects": [{"name": "Empty"}]})", "Other");
    EXPECT_EQ(PhysicsWorld::get().contactCount(), 0u);
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}));
    engine->runFrames(5);
    EXPECT_EQ(errorCount(), 0u);
}

// Teleporting a dynamic body by its transform moves it, and it falls from there.
TEST_F(BodyTest, MovedTransformTeleportsTheBody) {
    engine->runFrames(60);
    obj("/Car").transform().setPosition({10, 5, 10});
    engine->frame(Engine::kFixedStep);
    glm::vec3 p = obj("/Car").transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 10, 1e-3f);
    EXPECT_LT(p.y, 5.0f);
    EXPECT_GT(p.y, 4.9f);
}

// A body's settings written by name (as the console and scene files do) or
// through its setters reach the falling body from the next step on.
class BodySettingsTest : public EngineFixture {};

TEST_F(BodySettingsTest, ChangedSettingsApplyFromTheNextStep) {
    struct Case {
        const char* setting;
        const char* value;
        bool falls;
    } cases[] = {
        {"useGravity", "false", false}, {"isKinematic", "true", false},
        {"constraints", "4", false},    {"drag", "1000", false},
        {"mass", "50", true},           {"freezeRotation", "true", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Engine& e = *engine;
        e.emptyScene();
        GameObject& b = e.createObject("Ball");
        b.transform().setPosition({0, 10, 0});
        Rigidbody& rb = b.addComponent<Rigidbody>();
        b.addComponent<BoxCollider>();
        e.runFrames(6);  // falling, in the world
        setReflectedField(rb, c.setting, Json::parse(c.value));
        const float before = b.transform().position().y;
        rb.setVelocity({0, 0, 0});
        e.runFrames(30);
        EXPECT_EQ(b.transform().position().y < before - 0.5f, c.falls)
            << b.transform().position().y;
        EXPECT_EQ(rb.type().field(c.setting)->get(rb), Json::parse(c.value));
    }
}

// A kinematic body that is put somewhere new and let go a step later (a
// ridden animal placed, then walked) starts from rest there: the jump is not
// a speed it flies off with.
TEST_F(BodySettingsTest, AKinematicBodyPlacedAndLetGoStartsAtRest) {
    engine->emptyScene();
    GameObject& b = engine->createObject("Ride");
    Rigidbody& rb = b.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setKinematic(true);
    b.addComponent<BoxCollider>();
    engine->runFrames(3);
    b.transform().setPosition({0, 0, 5});
    engine->frame(Engine::kFixedStep);
    rb.setKinematic(false);
    engine->runFrames(30);
    EXPECT_NEAR(b.transform().position().z, 5.0f, 0.01f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-3f);
}

// A kinematic body moved by its transform gets the velocity of its move each
// step, sliding, turning or both, and none while it stands; a resting box it
// slides into is pushed and hears the approach speed.
TEST_F(BodySettingsTest, KinematicMoveGivesTheBodyItsVelocity) {
    struct Case {
        const char* what;
        glm::vec3 slidePerStep;
        float turnPerStep;  // degrees about Y
        glm::vec3 velocity, spin;
    } cases[] = {
        {"stands", {0, 0, 0}, 0.0f, {0, 0, 0}, {0, 0, 0}},
        {"slides", {0.1f, 0, 0}, 0.0f, {5, 0, 0}, {0, 0, 0}},
        {"turns", {0, 0, 0}, 1.8f, {0, 0, 0}, {0, 1.5708f, 0}},
        {"slides and turns", {0, 0, -0.04f}, -0.9f, {0, 0, -2}, {0, -0.7854f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->emptyScene();
        GameObject& k = engine->createObject("Pusher");
        k.addComponent<Rigidbody>().setKinematic(true);
        k.addComponent<BoxCollider>().setSize({1, 1, 1});
        auto* rb = k.getComponent<Rigidbody>();
        for (int i = 0; i < 5; ++i) {
            k.transform().setPosition(k.transform().position() + c.slidePerStep);
            k.transform().rotate({0, c.turnPerStep, 0}, true);
            engine->frame(Engine::kFixedStep);
        }
        glm::vec3 v = rb->velocity(), w = rb->angularVelocity();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v[i], c.velocity[i], 1e-3f) << "velocity axis " << i;
            EXPECT_NEAR(w[i], c.spin[i], 3e-3f) << "spin axis " << i;
        }
    }

    engine->emptyScene();
    GameObject& k = engine->createObject("Pusher");
    k.addComponent<Rigidbody>().setKinematic(true);
    k.addComponent<BoxCollider>().setSize({1, 1, 1});
    GameObject& box = engine->createObject("Box");
    box.transform().setPosition({2, 0, 0});
    auto& brb = box.addComponent<Rigidbody>();
    brb.setUseGravity(false);
    box.addComponent<BoxCollider>().setSize({1, 1, 1});
    types().add<ContactLog>("TestContactLog");
    auto& hits = box.addComponent<ContactLog>();
    for (int i = 0; i < 20; ++i) {
        k.transform().setPosition(k.transform().position() + glm::vec3(0.1f, 0, 0));
        engine->frame(Engine::kFixedStep);
    }
    EXPECT_GT(box.transform().position().x, 2.5f);
    ASSERT_FALSE(hits.collisions.empty()) << hits.joined();
    EXPECT_NEAR(hits.collisions.front().relativeVelocity.x, -5.0f, 0.05f);
}

// A body let go and taken again, or one whose neighbour left the world, still
// gets the velocity of its move.
TEST_F(BodySettingsTest, KinematicMoveStillCountsAfterBodiesComeAndGo) {
    struct Case {
        const char* what;
        bool letGoAndTakeAgain, destroyNeighbour;
    } cases[] = {
        {"let go and taken again", true, false},
        {"neighbour destroyed", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->emptyScene();
        GameObject& n = engine->createObject("Neighbour");
        n.transform().setPosition({0, 0, 10});
        n.addComponent<Rigidbody>().setKinematic(true);
        n.addComponent<BoxCollider>();
        GameObject& k = engine->createObject("Pusher");
        Rigidbody& rb = k.addComponent<Rigidbody>();
        rb.setKinematic(true);
        rb.setUseGravity(false);
        k.addComponent<BoxCollider>();
        engine->runFrames(2);
        if (c.letGoAndTakeAgain) {
            rb.setKinematic(false);
            engine->frame(Engine::kFixedStep);
            rb.setKinematic(true);
            engine->frame(Engine::kFixedStep);
        }
        if (c.destroyNeighbour) engine->destroy(&n);
        engine->frame(Engine::kFixedStep);
        const glm::vec3 start = k.transform().position();
        for (int i = 1; i <= 5; ++i) {
            k.transform().setPosition(start + glm::vec3(0.1f * float(i), 0, 0));
            engine->frame(Engine::kFixedStep);
        }
        EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f);
        EXPECT_NEAR(glm::length(glm::vec2(rb.velocity().y, rb.velocity().z)), 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace ct::test
