/*
 * Runs one Bullet world and the helpers around it, all owned by Impl, and passes membership, step
 * and query calls on to them. The `world` pointer in a component's detail marks membership: adding
 * sets it, removing clears it, and both return early when it does not fit, so repeated calls do no
 * harm. New colliders are only registered at first; the next step or query places them. A step
 * runs in a fixed order: transforms in, simulation, transforms out, broken joints removed, then
 * contact and joint-break callbacks.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BodySync.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderTable.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/Joint.h"
#include "platform/physics/JointSet.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerOverlap.h"

namespace ct {

namespace {

// What the pair filter needs to know of one side.
struct Side {
    const Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
};

// The user index says which type the user pointer holds, so it must be checked before the cast. An
// object with neither index gives an empty side, which is paired only with a dynamic body.
Side sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == ColliderTable::kBodyObject) {
        s.body = static_cast<const Rigidbody*>(o->getUserPointer());
        s.dynamic = !o->isStaticOrKinematicObject();
    } else if (o->getUserIndex() == ColliderTable::kColliderObject) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        s.body = c->detail().triggerBody;
        s.trigger = c->detail().keyTrigger;
    }
    return s;
}

// Pairs worth testing: anything with a dynamic body; a trigger with something
// that has a body; never two parts of one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = sideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Side b = sideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // The null check matters: two static colliders both have a null body and must not count as
        // parts of one body.
        if (a.body && a.body == b.body) return false;
        if (a.dynamic || b.dynamic) return true;
        // Neither side is dynamic here. A static trigger against a kinematic body gives true; a
        // kinematic body against a static collider gives false, as does a pair of triggers without
        // bodies.
        return (a.trigger || b.trigger) && (a.body || b.body);
    }
};

}  // namespace

// Members are built in the order written and destroyed in reverse, so keep each below the ones it
// is built from: `world` after the dispatcher, broadphase, solver and config, `sync` after `world`
// and `table`, `joints` after `sync`.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    TriggerOverlap::Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    ColliderTable table;
    BodySync sync{world, table};
    TriggerOverlap overlap;
    ContactTracker contacts{table};
    JointSet joints{world, sync};
    PhysicsQueries queries{broadphase, world};
    bool unloading = false;

    Impl() {
        // Bullet asks the filter when a pair is about to be added, so it is installed before
        // anything can enter the world.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Fatten moving boxes along their motion so most steps need no tree update.
        broadphase.setVelocityPrediction(2.0f);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only moving things need their boxes refreshed; statics are updated when moved.
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Joints go before the colliders and bodies they may hold. Each loop walks a copy, so the removals
// are free to edit the original containers.
PhysicsWorld::~PhysicsWorld() {
    // Anything still registered lets go of us first.
    for (Joint* j : std::vector<Joint*>(impl_->joints.all())) removeJoint(*j);
    for (auto& [id, c] : std::unordered_map<uint32_t, Collider*>(impl_->table.all()))
        removeCollider(*c, false);
    for (Rigidbody* rb : std::vector<Rigidbody*>(impl_->sync.bodies()))
        removeBody(*rb, false, true);
}

PhysicsWorld& PhysicsWorld::get() {
    Engine& e = engine();
    if (auto* w = e.system<PhysicsWorld>()) return *w;
    return e.addSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::find() {
    if (!Engine::exists()) return nullptr;
    return engine().system<PhysicsWorld>();
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
uint64_t PhysicsWorld::stepCount() const { return impl_->contacts.step(); }
size_t PhysicsWorld::contactCount() const { return impl_->contacts.size(); }
glm::vec3 PhysicsWorld::gravity() const { return gl(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const glm::vec3& g) { impl_->sync.setGravity(g); }

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    return ColliderTable::colliderOf(o, childIndex);
}

// While this is set, removeCollider sends no end-of-contact notices, even when its caller asks for
// them.
void PhysicsWorld::sceneUnloading() { impl_->unloading = true; }
void PhysicsWorld::sceneLoaded() { impl_->unloading = false; }

// ---- membership ----------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    auto& d = c.detail();
    if (d.world) return;
    d.world = this;
    d.id = impl_->table.add(c);
    // The id exists from here on, but the collider is placed in Bullet later.
    impl_->sync.placeLater(d.id, c);
}

void PhysicsWorld::removeCollider(Collider& c, bool endContacts) {
    auto& d = c.detail();
    if (d.world != this) return;
    impl_->sync.unplace(c);
    // Contacts are ended while the id is still registered, because the tracker works with the same
    // table; the id is cleared last.
    impl_->contacts.endContacts(c, endContacts && !impl_->unloading);
    impl_->table.remove(d.id);
    d.world = nullptr;
    d.id = 0;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    auto& bd = rb.detail();
    if (bd.world) return;
    bd.world = this;
    impl_->sync.addBody(rb);
    impl_->joints.bodyAdded();
    // Must come last: it goes through Rigidbody::live(), which needs both the world pointer and
    // the Bullet body in place.
    rb.applyQueued();
}

// Drops the joints first, then the body, then lets its colliders go in one of three ways: a dying
// body leaves them to be placed later, an enabled collider is placed again at once, and any other
// leaves the world.
void PhysicsWorld::removeBody(Rigidbody& rb, bool endContacts, bool dying) {
    auto& bd = rb.detail();
    if (bd.world != this) return;
    impl_->joints.dropJointsOf(rb);
    impl_->sync.dropBody(rb);
    bd.world = nullptr;  // so its colliders no longer find it
    // A copy of both lists, since placing and removing colliders may edit the originals during the
    // loop.
    std::vector<Collider*> cols = bd.colliders;
    cols.insert(cols.end(), bd.triggers.begin(), bd.triggers.end());
    for (Collider* c : cols) {
        auto& d = c->detail();
        if (d.body == &rb) {
            d.body = nullptr;
            d.childIndex = -1;
            d.shape.reset();
        }
        if (dying) {
            // The body is being deleted with its object (or the engine); its
            // neighbours may be half gone, so nothing is looked up now. A
            // collider that lives on is placed again at the next query or step.
            impl_->sync.unplace(*c);
            impl_->sync.placeLater(d.id, *c);
        } else if (c->isActiveAndEnabled()) {
            // The body went but the collider stays: it becomes static.
            impl_->sync.unplace(*c);
            impl_->sync.place(*c);
        } else {
            removeCollider(*c, endContacts);
        }
    }
    bd.colliders.clear();
    bd.triggers.clear();
    bd.body->setCollisionShape(nullptr);
    // A Bullet body does not own its shape, so the compound is freed only after the body that
    // pointed at it.
    bd.body.reset();
    bd.compound.reset();
}

// Rigidbody::live() calls this on every use, so even reading a velocity brings pending settings
// and moves into Bullet.
void PhysicsWorld::prepare(Rigidbody& rb) {
    impl_->sync.applyChanged(rb);
    impl_->sync.takeTransform(rb);
}

void PhysicsWorld::settingsChanged(Rigidbody& rb) { impl_->sync.markChanged(rb); }
void PhysicsWorld::colliderChanged(Collider& c) { impl_->sync.markChanged(c); }

void PhysicsWorld::addJoint(Joint& j) {
    auto& jd = j.detail();
    if (jd.world) return;
    jd.world = this;
    impl_->joints.add(j);
}

void PhysicsWorld::removeJoint(Joint& j) {
    auto& jd = j.detail();
    // A joint that fixedStep has already taken out has a null world, so removing it again does
    // nothing.
    if (jd.world != this) return;
    impl_->joints.remove(j);
    jd.world = nullptr;
}

// ---- the step --------------------------------------------------------------------

void PhysicsWorld::syncTransforms() { impl_->sync.syncIn(); }

void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    m.sync.setStepLength(dt);
    m.sync.syncIn();
    m.joints.buildPending(dt);
    m.overlap.clear();
    {
        // Trigger touches are gathered only while this object lives, so its scope must enclose the
        // simulation and end before the touches are read.
        TriggerOverlap::Collecting collecting(m.dispatcher, m.overlap);
        // With zero as the substep limit Bullet takes one step of exactly `dt` and carries no time
        // over: 0.02 gives a single 0.02 step.
        m.world.stepSimulation(dt, 0, dt);
    }
    // Done before any callback, so scripts see the transforms this step produced.
    m.sync.writeBack();

    // Joints that gave way this step leave the world before anyone hears of it.
    auto broken = m.joints.takeBroken(dt);
    for (auto& [j, f] : broken) {
        j->markBroken();
        removeJoint(*j);
    }

    m.contacts.collect(m.dispatcher, m.overlap.touches());
    m.contacts.deliver();

    for (auto& [j, f] : broken) {
        Joint* jp = j.get();
        // Contact callbacks have run since the list was taken and may have destroyed the joint, in
        // which case its handle gives null.
        if (!jp) continue;
        GameObject& o = jp->gameObject();
        if (o.activeInHierarchy())
            for (size_t i = 0; i < o.components().size(); ++i) {
                // Indexed, with the size read again on each pass, because a callback may add
                // components and make an iterator invalid.
                Component* c = o.components()[i].get();
                if (c->alive())
                    engine().guard(c, "onJointBreak", [c, force = f] { c->onJointBreak(force); });
            }
        // The joint goes after its callbacks, and also when an inactive object meant that none
        // were sent.
        engine().destroy(jp);
    }
}

// ---- queries -----------------------------------------------------------------------

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggers triggers,
                           const ColliderFilter& skip) const {
    // Colliders added or changed since the last step are placed first, so the query finds them.
    // These const queries can therefore change the Bullet world.
    impl_->sync.flushPending();
    return impl_->queries.raycast(origin, direction, hit, maxDistance, layerMask, triggers, skip);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   int layerMask, QueryTriggers triggers) const {
    impl_->sync.flushPending();
    return impl_->queries.overlapSphere(center, radius, layerMask, triggers);
}

bool PhysicsWorld::capsuleCast(const Capsule& capsule, const glm::vec3& direction, RaycastHit* hit,
                               float maxDistance, int layerMask, const ColliderFilter& skip) const {
    impl_->sync.flushPending();
    return impl_->queries.capsuleCast(capsule, direction, hit, maxDistance, layerMask, skip);
}

glm::vec3 PhysicsWorld::capsulePenetration(const Capsule& capsule, int layerMask,
                                           const ColliderFilter& skip) const {
    impl_->sync.flushPending();
    return impl_->queries.capsulePenetration(capsule, layerMask, skip);
}

}  // namespace ct
