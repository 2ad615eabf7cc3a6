#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

class ForceAndJointTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        types().add<ContactLog>("TestContactLog");
        engine->emptyScene();
    }
    Rigidbody& ball(const std::string& name, glm::vec3 at, bool gravity = false) {
        GameObject& o = engine->createObject(name);
        o.transform().setPosition(at);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(gravity);
        o.addComponent<SphereCollider>().setRadius(0.25f);
        return rb;
    }
};

// Impulses make the falloff plain: the change in speed is force * (1 - d / r).
TEST_F(ForceAndJointTest, ExplosionFallsOffToNothingAtTheEdge) {
    struct Case {
        float distance;
        float expectSpeed;
    } cases[] = {{0.0f, 100.0f}, {2.5f, 75.0f}, {5.0f, 50.0f},
                 {9.0f, 10.0f},  {10.0f, 0.0f}, {12.0f, 0.0f}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        x += 100;  // far apart, so each body is alone
        Rigidbody& rb = ball("B", {x + c.distance, 0, 0});
        rb.setMass(2.0f);
        Physics::addExplosionForce(rb, 200.0f, {x, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
        glm::vec3 v = rb.velocity();
        EXPECT_NEAR(glm::length(v), c.expectSpeed, 1e-3f);
        if (c.distance > 0 && c.expectSpeed > 0) {
            EXPECT_GT(v.x, 0.0f);  // away from the centre
            EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        }
    }
}

// A body a script has just moved is pushed where it now stands: a push
// through its new centre does not spin it, and its position reads the new one.
TEST_F(ForceAndJointTest, PushAtAPointOfABodyJustMoved) {
    for (bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "after a step" : "before any step");
        engine->emptyScene();
        Rigidbody& rb = ball("B", {0, 0, 0});
        if (stepped) engine->frame(Engine::kFixedStep);
        const glm::vec3 there{200, 5, -300};
        rb.transform().setPosition(there);
        EXPECT_EQ(rb.position(), there);
        rb.addForceAtPosition({0, 10, 0}, there + glm::vec3(0, 0.1f, 0), ForceMode::Impulse);
        EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(rb.pointVelocity(there) - glm::vec3(0, 10, 0)), 0.0f, 1e-3f);
        engine->frame(Engine::kFixedStep);
        EXPECT_LT(glm::distance(rb.transform().position(), there), 0.5f);
    }
}

TEST_F(ForceAndJointTest, ExplosionUpwardsModifierAndForceMode) {
    Rigidbody& rb = ball("B", {3, 0, 0});
    // Lowering the centre by 3 m tilts the push 45 degrees up; the falloff still
    // counts from the real centre.
    Physics::addExplosionForce(rb, 10.0f, {0, 0, 0}, 6.0f, 3.0f, ForceMode::VelocityChange);
    glm::vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, v.y, 1e-4f);
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f);
    // A plain force acts over one step: 1000 N on 1 kg for 0.02 s.
    Rigidbody& other = ball("C", {50, 0, 0});
    Physics::addExplosionForce(other, 1000.0f, {49, 0, 0}, 2.0f);
    EXPECT_NEAR(glm::length(other.velocity()), 0.0f, 1e-5f);
    engine->frame(Engine::kFixedStep);
    EXPECT_NEAR(other.velocity().x, 1000.0f * 0.5f * 0.02f, 0.05f);
    // Kinematic bodies are not pushed.
    Rigidbody& k = ball("K", {80, 0, 0});
    k.setKinematic(true);
    Physics::addExplosionForce(k, 1000.0f, {79, 0, 0}, 5.0f, 0.0f, ForceMode::Impulse);
    EXPECT_EQ(k.velocity(), glm::vec3(0.0f));
}

TEST_F(ForceAndJointTest, FrustumTestAtItsEdges) {
    GameObject& camObj = engine->createObject("Cam");
    auto& cam = camObj.addComponent<Camera>();
    cam.fieldOfView = 60;
    cam.aspect = 16.0f / 9.0f;
    cam.nearClip = 0.3f;
    cam.farClip = 1000.0f;
    const float top = 10.0f * std::tan(glm::radians(30.0f));  // half height at z = 10
    const float side = top * 16.0f / 9.0f;
    struct Case {
        const char* what;
        Bounds box;
        bool outside;
    } cases[] = {
        {"ahead", {{0, 0, 10}, {1, 1, 1}}, false},
        {"camera inside the box", {{0, 0, 0}, {5, 5, 5}}, false},
        {"behind", {{0, 0, -10}, {1, 1, 1}}, true},
        {"touching the top", {{0, top + 1, 10}, {1, 1, 0}}, false},
        {"just above the top", {{0, top + 1.01f, 10}, {1, 1, 0}}, true},
        {"touching the right side", {{side + 1, 0, 10}, {1, 1, 0}}, false},
        {"just right of the side", {{side + 1.01f, 0, 10}, {1, 1, 0}}, true},
        {"touching the far plane", {{0, 0, 1001}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 1001.1f}, {1, 1, 1}}, true},
        {"straddling the near plane", {{0, 0, 0.3f}, {0.1f, 0.1f, 0.1f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics::outsideFrustum(cam, c.box), c.outside) << c.what;
    }
    // Turned round, the box behind is seen and the one ahead is not.
    camObj.transform().setEulerAngles({0, 180, 0});
    EXPECT_FALSE(Physics::outsideFrustum(cam, {{0, 0, -10}, {1, 1, 1}}));
    EXPECT_TRUE(Physics::outsideFrustum(cam, {{0, 0, 10}, {1, 1, 1}}));
}

TEST_F(ForceAndJointTest, ColliderBoundsFollowRotationAndScale) {
    GameObject& o = engine->createObject("Crate");
    o.transform().setPosition({1, 2, 3});
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().setLocalScale({2, 1, 1});
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1, 2, 4});
    box.setCenter({0, 1, 0});
    Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.center.y, 3, 1e-4f);
    EXPECT_NEAR(b.center.z, 3, 1e-4f);
    // 2 m wide along local X (scaled), turned onto Z; 4 m along local Z onto X.
    EXPECT_NEAR(b.extents.x, 2, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
}

// A weight hangs from the world on a joint; too heavy for its break force,
// the joint snaps at once, is reported once, removed, and the weight falls.
TEST_F(ForceAndJointTest, JointBreaksOnceAndIsRemoved) {
    struct Case {
        float breakForce;
        bool breaks;
    } cases[] = {{5.0f, true}, {1000.0f, false}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakForce);
        x += 20;
        Rigidbody& rb = ball("Weight", {x, 10, 0}, true);
        auto& log = rb.gameObject().addComponent<ContactLog>();
        auto& joint = rb.gameObject().addComponent<FixedJoint>();
        joint.breakForce = c.breakForce;
        Ref<FixedJoint> handle(&joint);
        engine->runFrames(60);
        if (c.breaks) {
            ASSERT_EQ(log.jointBreaks.size(), 1u);
            EXPECT_GE(log.jointBreaks[0], c.breakForce);
            EXPECT_FALSE(handle);
            EXPECT_EQ(rb.gameObject().getComponent<FixedJoint>(), nullptr);
            EXPECT_LT(rb.transform().position().y, 6.0f);
        } else {
            EXPECT_TRUE(log.jointBreaks.empty());
            EXPECT_TRUE(handle);
            EXPECT_NEAR(rb.transform().position().y, 10.0f, 0.01f);
            EXPECT_NEAR(joint.currentForce(), 9.81f, 0.5f);
        }
    }
}

TEST_F(ForceAndJointTest, HingeBetweenTwoBodiesKeepsThemTogether) {
    Rigidbody& post = ball("Post", {0, 5, 0});
    post.setKinematic(true);
    Rigidbody& door = ball("Door", {1, 5, 0}, true);
    auto& hinge = door.gameObject().addComponent<HingeJoint>();
    hinge.connectedBody = &post;
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 0, 1};
    engine->runFrames(120);
    // It swings down about the post's centre, staying 1 m from it.
    glm::vec3 p = door.transform().position();
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 5, 0)), 1.0f, 0.05f);
    EXPECT_LT(p.y, 4.8f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    // Destroying the post's body lets the door drop.
    engine->destroy(&post.gameObject());
    engine->runFrames(90);
    EXPECT_LT(door.transform().position().y, 0.0f);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(ForceAndJointTest, ConstraintsAndKinematicSwitch) {
    Rigidbody& rb = ball("B", {0, 10, 0}, true);
    rb.setConstraints(Rigidbody::kFreezePositionY);
    engine->runFrames(30);
    EXPECT_NEAR(rb.transform().position().y, 10.0f, 1e-4f);
    rb.setConstraints(0);
    rb.setKinematic(true);
    engine->runFrames(30);
    EXPECT_NEAR(rb.transform().position().y, 10.0f, 1e-4f);
    rb.setKinematic(false);
    engine->runFrames(30);
    EXPECT_LT(rb.transform().position().y, 9.0f);
    // Turning still with rotation frozen.
    rb.setFreezeRotation(true);
    rb.addTorque({0, 50, 0}, ForceMode::Impulse);
    engine->runFrames(5);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
}

// A scene script that pushes its own object's body as it wakes, before the
// body (a later component) has joined the physics world.
class PushOnWake : public Component {
public:
    enum class How { Impulse, Force, Explosion, Torque } how = How::Impulse;
    static void reflect(TypeBuilder<PushOnWake>&) {}
    void awake() override {
        Rigidbody* rb = getComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        const glm::vec3 at = transform().position();
        switch (how) {
            case How::Impulse:
                rb->addForce({4, 0, 0}, ForceMode::Impulse);
                break;
            case How::Force:
                rb->addForce({4 / Engine::kFixedStep, 0, 0});
                break;
            case How::Explosion:
                rb->addExplosionForce(8, at - glm::vec3(1, 0, 0), 2, 0, ForceMode::Impulse);
                break;
            case How::Torque:
                rb->addTorque({0, 50, 0}, ForceMode::Impulse);
                break;
        }
    }
};

TEST_F(ForceAndJointTest, APushBeforeTheBodyJoinsTheWorldLandsOnItsFirstStep) {
    types().add<PushOnWake>("TestPushOnWake");
    using How = PushOnWake::How;
    for (How how : {How::Impulse, How::Force, How::Explosion, How::Torque}) {
        SCOPED_TRACE(int(how));
        engine->emptyScene();
        GameObject& o = engine->createObject("Crate");
        o.setActive(false);
        o.addComponent<PushOnWake>().how = how;
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        o.addComponent<BoxCollider>();
        o.setActive(true);
        ASSERT_TRUE(rb.inWorld());
        engine->frame(Engine::kFixedStep);
        if (how == How::Torque) {
            EXPECT_GT(glm::length(rb.angularVelocity()), 1.0f);
        } else {
            EXPECT_NEAR(rb.velocity().x, 4.0f, 0.05f);
            EXPECT_GT(o.transform().position().x, 0.0f);
        }
    }
    // A kinematic body takes no push, now or later.
    engine->emptyScene();
    GameObject& o = engine->createObject("Wall");
    o.setActive(false);
    o.addComponent<PushOnWake>();
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setKinematic(true);
    o.addComponent<BoxCollider>();
    o.setActive(true);
    engine->frame(Engine::kFixedStep);
    rb.setKinematic(false);
    engine->frame(Engine::kFixedStep);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ct::test
