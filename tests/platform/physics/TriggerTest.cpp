#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Scripts that each hear one of the trigger callbacks only.
struct HeardCounts {
    int enter = 0, stay = 0, exit = 0;
};
class HearsEnter : public Component {
public:
    HeardCounts n;
    static void reflect(TypeBuilder<HearsEnter>&) {}
    void onTriggerEnter(Collider&) override { ++n.enter; }
};
class HearsStay : public Component {
public:
    HeardCounts n;
    static void reflect(TypeBuilder<HearsStay>&) {}
    void onTriggerStay(Collider&) override { ++n.stay; }
};
class HearsExit : public Component {
public:
    HeardCounts n;
    static void reflect(TypeBuilder<HearsExit>&) {}
    void onTriggerExit(Collider&) override { ++n.exit; }
};

// On entering, switches off the collider it is told of (another volume's).
class SwitchesOffOnEnter : public Component {
public:
    Collider* target = nullptr;
    int entered = 0;
    static void reflect(TypeBuilder<SwitchesOffOnEnter>&) {}
    void onTriggerEnter(Collider&) override {
        ++entered;
        if (target) target->setEnabled(false);
    }
};

class TriggerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        types().add<ContactLog>("TestContactLog");
        types().add<HearsEnter>("TestHearsEnter");
        types().add<HearsStay>("TestHearsStay");
        types().add<HearsExit>("TestHearsExit");
        types().add<SwitchesOffOnEnter>("TestSwitchesOffOnEnter");
        engine->emptyScene();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedStep);
    }
    // A static trigger volume 2 m wide at the origin.
    GameObject& volume() {
        GameObject& v = engine->createObject("Volume");
        v.addComponent<BoxCollider>().setTrigger(true);
        v.getComponent<BoxCollider>()->setSize({2, 2, 2});
        v.addComponent<ContactLog>();
        return v;
    }
    // In a fresh scene: the volume turned 45 degrees about Y (its corner reaches
    // x = 1.414) and a kinematic body without a shape yet.
    GameObject& turnedVolume() {
        engine->emptyScene();
        GameObject& v = volume();
        v.transform().setEulerAngles({0, 45, 0});
        return v;
    }
    GameObject& kinematicMover(glm::vec3 at) {
        GameObject& m = engine->createObject("Mover");
        m.transform().setPosition(at);
        m.addComponent<Rigidbody>().setKinematic(true);
        return m;
    }
    GameObject& mover(const std::string& name, glm::vec3 at, bool kinematic) {
        GameObject& m = engine->createObject(name);
        m.transform().setPosition(at);
        auto& rb = m.addComponent<Rigidbody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(false);
        m.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        m.addComponent<ContactLog>();
        return m;
    }
};

// A mover passes through the volume: one enter, a stay on every later step
// inside, one exit; both sides hear the same.
TEST_F(TriggerTest, PassThroughSequence) {
    // The mover goes 0.25 m a step from x = -3.1 (box 0.5 m wide, volume 2 m):
    // its box overlaps the volume after steps 7 to 16. A dynamic body's
    // contacts are found before the world moves it, so they come a step later.
    struct Case {
        const char* name;
        bool kinematic;
        int enter, exit;
    } cases[] = {{"kinematic", true, 7, 17}, {"dynamic", false, 8, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->emptyScene();
        GameObject& v = volume();
        GameObject& m = mover("Mover", {-3.1f, 0, 0}, c.kinematic);
        auto* rb = m.getComponent<Rigidbody>();
        auto* vlog = v.getComponent<ContactLog>();
        auto* mlog = m.getComponent<ContactLog>();
        std::vector<int> enterSteps, exitSteps;
        for (int i = 0; i < 30; ++i) {
            if (c.kinematic)
                m.transform().setPosition({-3.1f + 0.25f * float(i + 1), 0, 0});
            else if (i == 0)
                rb->setVelocity({12.5f, 0, 0});
            size_t before = vlog->events.size();
            step();
            for (size_t k = before; k < vlog->events.size(); ++k) {
                if (vlog->events[k] == "enter:Mover") enterSteps.push_back(i);
                if (vlog->events[k] == "exit:Mover") exitSteps.push_back(i);
            }
        }
        EXPECT_EQ(enterSteps, std::vector<int>{c.enter}) << vlog->joined();
        EXPECT_EQ(exitSteps, std::vector<int>{c.exit}) << vlog->joined();
        int stays = c.exit - c.enter - 1;
        EXPECT_EQ(vlog->count("stay:Mover"), stays);
        // The order is enter, stays, exit, and the mover hears the mirror image.
        ASSERT_EQ(vlog->events.size(), size_t(stays + 2));
        EXPECT_EQ(vlog->events.front(), "enter:Mover");
        EXPECT_EQ(vlog->events.back(), "exit:Mover");
        EXPECT_EQ(mlog->count("enter:Volume"), 1);
        EXPECT_EQ(mlog->count("stay:Volume"), stays);
        EXPECT_EQ(mlog->count("exit:Volume"), 1);
        EXPECT_EQ(errorCount(), 0u);
    }
}

// A script hears the trigger callbacks its type has, wherever it sits (on the
// volume, on the mover's body object above its collider), also when it is
// added while the mover is inside or when another script on its object goes.
TEST_F(TriggerTest, EachCallbackReachesTheScriptsThatHaveIt) {
    struct Case {
        const char* what;
        bool onMover;     // else on the volume
        int addedAtStep;  // 0: from the start
        bool dropOthers;  // a script that hears all is there and destroyed at step 4
        HeardCounts enter, stay, exit;
    } cases[] = {
        // The mover's part is inside after steps 3 to 7 (it leaves at step 8).
        {"on the volume", false, 0, false, {1, 0, 0}, {0, 4, 0}, {0, 0, 1}},
        {"on the mover's body", true, 0, false, {1, 0, 0}, {0, 4, 0}, {0, 0, 1}},
        {"added while inside", false, 5, false, {0, 0, 0}, {0, 3, 0}, {0, 0, 1}},
        {"others on the object go", true, 0, true, {1, 0, 0}, {0, 4, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->emptyScene();
        GameObject& v = engine->createObject("Volume");
        v.addComponent<BoxCollider>().setTrigger(true);
        v.getComponent<BoxCollider>()->setSize({2, 2, 2});
        GameObject& m = kinematicMover({-2.5f, 0, 0});
        GameObject& part = engine->createObject("Part", &m);
        part.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        GameObject& host = c.onMover ? m : v;
        // A script that hears everything, whose going must not deafen the rest.
        ContactLog* other = c.dropOthers ? &host.addComponent<ContactLog>() : nullptr;
        HearsEnter* e = nullptr;
        HearsStay* st = nullptr;
        HearsExit* x = nullptr;
        auto add = [&] {
            e = &host.addComponent<HearsEnter>();
            st = &host.addComponent<HearsStay>();
            x = &host.addComponent<HearsExit>();
        };
        if (c.addedAtStep == 0) add();
        for (int i = 1; i <= 12; ++i) {
            if (i == c.addedAtStep) add();
            if (i == 4 && c.dropOthers) engine->destroy(other);
            m.transform().setPosition({-2.5f + 0.5f * float(i), 0, 0});
            step();
        }
        EXPECT_EQ(e->n.enter, c.enter.enter);
        EXPECT_EQ(st->n.stay, c.stay.stay);
        EXPECT_EQ(x->n.exit, c.exit.exit);
        EXPECT_EQ(errorCount(), 0u);
    }
}

// A mover enters two volumes in one step and the script of whichever hears
// first switches the other volume (or the mover itself) off: nothing more of
// that step reaches a collider that has gone.
TEST_F(TriggerTest, ACallbackThatSwitchesAColliderOffEndsItsPartOfTheStep) {
    for (bool offIsMover : {false, true}) {
        SCOPED_TRACE(offIsMover ? "the mover goes" : "the other volume goes");
        engine->emptyScene();
        GameObject& a = volume();
        GameObject& b = volume();
        b.transform().setPosition({0, 0, 1.5f});
        GameObject& m = mover("Mover", {-3, 0, 0.75f}, true);
        auto& sa = a.addComponent<SwitchesOffOnEnter>();
        auto& sb = b.addComponent<SwitchesOffOnEnter>();
        sa.target = offIsMover ? m.getComponent<BoxCollider>() : b.getComponent<BoxCollider>();
        sb.target = offIsMover ? m.getComponent<BoxCollider>() : a.getComponent<BoxCollider>();
        step();
        m.transform().setPosition({0, 0, 0.75f});
        step();
        EXPECT_EQ(sa.entered + sb.entered, 1);
        EXPECT_EQ(m.getComponent<ContactLog>()->count("enter:Volume"), offIsMover ? 0 : 1);
        EXPECT_EQ(errorCount(), 0u);
    }
}

// Volumes against turned boxes and balls: inside, touching a corner, just clear.
TEST_F(TriggerTest, OverlapOfTurnedBoxesAndBalls) {
    // The volume is a 2 m cube turned 45 degrees about Y: its corner reaches x = 1.414.
    struct Case {
        const char* what;
        bool ball;
        glm::vec3 at;
        glm::vec3 turn;
        bool inside;
    } cases[] = {
        {"ball over the corner", true, {1.6f, 0, 0}, {}, true},
        {"ball clear of the corner", true, {1.7f, 0, 0}, {}, false},
        {"ball just above the top", true, {0, 1.2f, 0}, {}, true},
        {"ball clear above the top", true, {0, 1.3f, 0}, {}, false},
        {"box on the corner", false, {1.6f, 0, 0}, {}, true},
        {"box clear of the corner", false, {1.7f, 0, 0}, {}, false},
        // Face to face along the volume's diagonal normal: they meet at 1.25 m.
        {"box turned against the face", false, {0.8f, 0, 0.8f}, {0, 45, 0}, true},
        {"box turned, clear of the face", false, {0.92f, 0, 0.92f}, {0, 45, 0}, false},
        {"box tipped over the top", false, {0, 1.3f, 0}, {45, 0, 0}, true},
        {"box tipped clear of the top", false, {0, 1.4f, 0}, {45, 0, 0}, false},
        // Turned about z, the box's edge crosses the volume's upright corner
        // edge; only the axis across both edges can tell them apart (they
        // meet at 1.768 m).
        {"box edge across the corner edge", false, {1.74f, 0, 0}, {0, 0, 45}, true},
        {"box edge clear of the corner edge", false, {1.80f, 0, 0}, {0, 0, 45}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& v = turnedVolume();
        GameObject& m = kinematicMover(c.at);
        m.transform().setEulerAngles(c.turn);
        if (c.ball)
            m.addComponent<SphereCollider>().setRadius(0.25f);
        else
            m.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        step(2);
        EXPECT_EQ(v.getComponent<ContactLog>()->count("enter:Mover"), c.inside ? 1 : 0);
        EXPECT_EQ(v.getComponent<ContactLog>()->count("stay:Mover"), c.inside ? 1 : 0);
    }
}

// Volumes against capsules and against bodies made of several parts (one
// part offset from the body's centre), in a turned volume: inside, grazing, clear.
TEST_F(TriggerTest, OverlapOfCapsulesAndBodiesOfSeveralParts) {
    // The volume is a 2 m cube turned 45 degrees about Y: its corner reaches x = 1.414.
    struct Case {
        const char* what;
        bool capsule;  // else a body of two boxes, the second 1 m above the first
        glm::vec3 at;
        bool inside;
    } cases[] = {
        {"standing capsule over the corner", true, {1.6f, 0, 0}, true},
        {"standing capsule clear of the corner", true, {1.75f, 0, 0}, false},
        {"capsule's foot in the top", true, {0, 1.8f, 0}, true},
        {"capsule clear above the top", true, {0, 2.1f, 0}, false},
        {"lower part in the corner", false, {1.6f, 0, 0}, true},
        {"lower part clear of the corner", false, {1.7f, 0, 0}, false},
        {"only the upper part inside", false, {0, -1.4f, 0}, true},
        {"both parts clear below", false, {0, -2.3f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& v = turnedVolume();
        GameObject& m = kinematicMover(c.at);
        if (c.capsule) {
            auto& cap = m.addComponent<CapsuleCollider>();
            cap.setRadius(0.25f);
            cap.setHeight(1.8f);  // reaches 0.9 m above and below its centre
        } else {
            m.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            GameObject& top = engine->createObject("Top", &m);
            top.transform().setLocalPosition({0, 1, 0});
            top.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        }
        step(2);
        EXPECT_EQ(v.getComponent<ContactLog>()->count("enter:Mover") +
                      v.getComponent<ContactLog>()->count("enter:Top"),
                  c.inside ? 1 : 0)
            << v.getComponent<ContactLog>()->joined();
        EXPECT_EQ(v.getComponent<ContactLog>()->events.size(), c.inside ? 2u : 0u);
    }
}

// Leaving by deactivation or destruction still ends the contact with an exit.
TEST_F(TriggerTest, DeactivateOrDestroyInsideEndsWithExit) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        engine->emptyScene();
        GameObject& v = volume();
        GameObject& m = mover("Mover", {0, 0, 0}, true);
        auto* vlog = v.getComponent<ContactLog>();
        step(3);
        EXPECT_EQ(vlog->joined(), "enter:Mover stay:Mover stay:Mover");
        if (destroy)
            engine->destroy(&m);
        else
            m.setActive(false);
        step(3);
        EXPECT_EQ(vlog->count("exit:Mover"), 1) << vlog->joined();
        // Destruction waits for the end of the frame, after that frame's step.
        EXPECT_EQ(vlog->count("stay:Mover"), destroy ? 3 : 2);
        EXPECT_EQ(vlog->events.back(), "exit:Mover");
        if (!destroy) {
            // Shown again inside: a fresh enter.
            m.setActive(true);
            step(2);
            EXPECT_EQ(vlog->count("enter:Mover"), 2) << vlog->joined();
            EXPECT_EQ(vlog->count("stay:Mover"), 3);
        }
    }
}

TEST_F(TriggerTest, InactiveObjectsNeverTouch) {
    GameObject& v = volume();
    GameObject& holder = engine->createObject("Holder");
    holder.setActive(false);
    GameObject& m = engine->createObject("Mover", &holder);
    m.addComponent<Rigidbody>().setKinematic(true);
    m.addComponent<BoxCollider>();
    m.addComponent<ContactLog>();
    step(5);
    EXPECT_TRUE(v.getComponent<ContactLog>()->events.empty());
    // A disabled collider is no collider either.
    GameObject& d = mover("Disabled", {0, 0, 0}, true);
    d.getComponent<BoxCollider>()->setEnabled(false);
    step(3);
    EXPECT_TRUE(v.getComponent<ContactLog>()->events.empty())
        << v.getComponent<ContactLog>()->joined();
}

// A car's volume is a child; the car's own scripts hear its contacts, and the
// volume never reports the car's own body.
TEST_F(TriggerTest, ChildVolumeReachesBodyScripts) {
    GameObject& car = engine->createObject("Car");
    car.transform().setPosition({10, 0, 0});
    car.addComponent<Rigidbody>().setKinematic(true);
    car.addComponent<BoxCollider>().setSize({2, 1.5f, 4.5f});
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& vol = engine->createObject("CarVolume", &car);
    auto& box = vol.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({6, 3, 8});
    auto& volLog = vol.addComponent<ContactLog>();
    GameObject& player = mover("Player", {20, 0, 0}, true);
    step(2);
    EXPECT_TRUE(carLog.events.empty()) << carLog.joined();
    player.transform().setPosition({12, 0, 0});
    step(2);
    EXPECT_EQ(carLog.joined(), "enter:Player stay:Player");
    EXPECT_EQ(volLog.joined(), "enter:Player stay:Player");
    EXPECT_EQ(player.getComponent<ContactLog>()->joined(), "enter:CarVolume stay:CarVolume");
    // The car drives off: the volume goes with it.
    car.transform().setPosition({40, 0, 0});
    step(1);
    EXPECT_EQ(carLog.count("exit:Player"), 1);
    EXPECT_EQ(box.attachedRigidbody(), car.getComponent<Rigidbody>());
}

// A body falling onto the ground: one collision enter, then a stay on every step.
TEST_F(TriggerTest, FallingBodyLandsWithEnterThenStays) {
    GameObject& ground = engine->createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({20, 1, 20});
    auto& glog = ground.addComponent<ContactLog>();
    GameObject& box = engine->createObject("Box");
    box.transform().setPosition({0, 3, 0});
    box.addComponent<Rigidbody>();
    box.addComponent<BoxCollider>();
    auto& blog = box.addComponent<ContactLog>();
    step(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 0.01f);
    ASSERT_EQ(blog.count("hit:Ground"), 1) << blog.joined();
    EXPECT_EQ(glog.count("hit:Box"), 1);
    // From the first touch on, every step is a stay.
    size_t first = 0;
    while (blog.events[first] != "hit:Ground") ++first;
    EXPECT_EQ(blog.events.size() - first - 1, size_t(blog.count("touch:Ground")));
    EXPECT_GT(blog.count("touch:Ground"), 50);
    const Collision& c = blog.collisions.front();
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    // The ground pushes the box up.
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_LT(c.relativeVelocity.y, -1.0f);
    EXPECT_NEAR(glog.collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
}

}  // namespace
}  // namespace ct::test
