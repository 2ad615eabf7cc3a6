#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/DynamicsWorld.h"

namespace ct::test {
namespace {

// The same little world built twice, on Bullet's own world and on ours:
// still statics (sleeping, as the game keeps them), two piles of boxes that
// fall, touch and go to sleep, a kinematic pusher, and statics that leave and
// join while the boxes move (Bullet fills a removed object's slot with its
// last one, which reorders the world).
template <class World>
struct Twin {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floor{btVector3(30, 0.5f, 30)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btCollisionObject& addStatic(btCollisionShape& shape, const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&shape);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        obj->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(obj));
        return *statics.back();
    }
    btRigidBody& addBody(const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) box.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &box, inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion(btVector3(0, 1, 0), at.x() * 0.1f), at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        if (mass == 0) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return b;
    }
    void removeStatic(size_t i) {
        world.removeCollisionObject(statics[i].get());
        statics.erase(statics.begin() + long(i));
    }
    void build() {
        addStatic(floor, {0, -0.5f, 0});
        for (int i = 0; i < 6; ++i) addStatic(box, {-12.0f + 4.0f * float(i), 0.5f, 12});
        for (int pile = 0; pile < 2; ++pile)
            for (int k = 0; k < 4; ++k)
                addBody({float(pile) * 8.0f + 0.1f * float(k), 1.0f + 1.2f * float(k), 0}, 2);
        addBody({-3, 0.5f, 0}, 0);  // the pusher
        for (int i = 0; i < 3; ++i) addStatic(box, {12.0f, 0.5f, -12.0f + 3.0f * float(i)});
    }
    ~Twin() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }
};

TEST(IslandTest, StepsLikeBulletsOwnWorld) {
    Twin<btDiscreteDynamicsWorld> theirs;
    Twin<DynamicsWorld> ours;
    theirs.build();
    ours.build();
    auto bits = [](const btTransform& t) {
        std::vector<float> v;
        v.reserve(7);
        for (int i = 0; i < 3; ++i) v.push_back(t.getOrigin()[i]);
        for (int i = 0; i < 4; ++i) v.push_back(t.getRotation()[i]);
        return v;
    };
    int slept = 0;
    for (int step = 0; step < 400; ++step) {
        // The pusher slides into the first pile, then stops.
        for (auto* w : {&theirs.bodies, &ours.bodies}) {
            btRigidBody& pusher = *(*w)[8];
            btTransform t = pusher.getWorldTransform();
            if (step < 60) t.getOrigin() += btVector3(0.02f, 0, 0);
            pusher.setWorldTransform(t);
        }
        if (step == 30) {
            theirs.addBody({8, 7, 0.2f}, 2);
            ours.addBody({8, 7, 0.2f}, 2);
        }
        if (step == 31) {
            // The box just dropped on the second pile fills the slot of a
            // static taken from the front, ahead of the other bodies.
            theirs.removeStatic(2);
            ours.removeStatic(2);
        }
        if (step == 90) {
            theirs.addStatic(theirs.box, {4, 0.5f, 6});
            ours.addStatic(ours.box, {4, 0.5f, 6});
            theirs.removeStatic(1);
            ours.removeStatic(1);
        }
        theirs.world.stepSimulation(1.0f / 60.0f, 0);
        ours.world.stepSimulation(1.0f / 60.0f, 0);
        ASSERT_EQ(theirs.world.getNumCollisionObjects(), ours.world.getNumCollisionObjects());
        for (int i = 0; i < theirs.world.getNumCollisionObjects(); ++i) {
            const btCollisionObject* a = theirs.world.getCollisionObjectArray()[i];
            const btCollisionObject* b = ours.world.getCollisionObjectArray()[i];
            SCOPED_TRACE(testing::Message() << "step " << step << ", object " << i);
            ASSERT_EQ(bits(a->getWorldTransform()), bits(b->getWorldTransform()));
            ASSERT_EQ(a->getActivationState(), b->getActivationState());
            ASSERT_EQ(a->getIslandTag(), b->getIslandTag());
            ASSERT_EQ(a->getCompanionId(), b->getCompanionId());
            ASSERT_EQ(a->getHitFraction(), b->getHitFraction());
        }
        for (auto& b : ours.bodies) slept += b->getActivationState() == ISLAND_SLEEPING;
    }
    // The piles did fall asleep, so sleeping islands were part of the run.
    EXPECT_GT(slept, 0);
}

}  // namespace
}  // namespace ct::test
