/*
 * Mirrors the scene's colliders and rigidbodies into a Bullet world and carries poses both ways
 * around a step. A solid collider becomes part of the shape of the nearest body above it, while
 * triggers and colliders without a body get a collision object of their own. Before a step,
 * syncIn() places waiting colliders, applies changed settings and takes over moved transforms;
 * after it, writeBack() puts the simulated poses back on the objects. Transform version numbers
 * tie the two together: each side records the version it has dealt with, so a pose written by the
 * step is not mistaken for a script's move.
 */
#include "platform/physics/BodySync.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderTable.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

struct WorldPose {
    glm::vec3 pos;
    glm::quat rot;
};

WorldPose objectPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Pose of a collider's shape: its object's pose moved by the scaled centre.
WorldPose shapePose(const Collider& c) {
    const Transform& t = c.transform();
    glm::quat r = t.rotation();
    // The centre is scaled in the object's own axes and then turned. The scale keeps its sign
    // here, unlike the absolute one used for shapes, so a mirrored object has its centre on the
    // mirrored side.
    return {t.position() + r * (c.center() * t.lossyScale()), r};
}

btTransform toBt(const WorldPose& p) { return bt(p.rot, p.pos); }

// For drag 1 and dt 0.02, d is 1 - 1.02^-50, about 0.63; Bullet then scales a step's velocity by
// 0.37^0.02, about 0.98, which is 1 / 1.02. The result holds for this step length alone, and dt
// must not be zero.
float dampingFor(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^dt; mainstream drag by 1 / (1 + drag dt).
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

// Compares with the keys place() recorded. Scale is not among them, so callers check it separately
// against the collider's stored scale.
bool shapeOutdated(const Collider& c) {
    const auto& d = c.detail();
    return d.key != c.shapeKey() || d.keyCenter != c.center() || d.keyTrigger != c.isTrigger();
}

}  // namespace

BodySync::BodySync(btDiscreteDynamicsWorld& world, const ColliderTable& table)
    : world_(world), table_(table), stepLength_(Engine::kFixedStep) {}

// The search starts at the collider's own object, so a body there wins over one on a parent. Null
// means that no object up to the root has a body.
Rigidbody* BodySync::nearestBody(Collider& c) {
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

// ---- colliders ---------------------------------------------------------------

void BodySync::makeOwnObject(Collider& c, Rigidbody* triggerBody) {
    auto& d = c.detail();
    const Transform& t = c.transform();
    d.scale = glm::abs(t.lossyScale());
    d.shape = c.makeShape(d.scale);
    d.triggerBody = triggerBody;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(d.shape.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(ColliderTable::kColliderObject);
    int flags = 0;
    // Relies on keyTrigger, so place() has to record the keys before it calls makeOwnObject().
    if (d.keyTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger under a body is moved along with it by writeBack() and syncOwn(), hence kinematic;
    // the rest count as static.
    flags |=
        triggerBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    WorldPose p = shapePose(c);
    d.pos = p.pos;
    d.rot = p.rot;
    obj->setWorldTransform(toBt(p));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    world_.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
    // Moving volumes stay awake; statics sleep and are refreshed by hand when moved.
    obj->forceActivationState(triggerBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    d.object = std::move(obj);
    // From here on syncOwn() sees the transform as unchanged until its version moves again.
    d.version = t.version();
    c.transform().watch(c);
    if (triggerBody) triggerBody->detail().triggers.push_back(&c);
}

namespace {

// Bullet's broadphase tree takes each new collider down the branch nearest to
// it, so colliders added in the order they lie (a row of boxes, a scene file
// written street by street) stack into one branch as deep as the row is long,
// and adding n of them costs n * n / 2 steps (40,000 boxes in a row: a minute).
// A large batch goes in in an order shuffled the same way on every run, which
// keeps the tree about log n deep.
void shuffleLargeBatch(std::vector<std::pair<uint32_t, Collider*>>& list) {
    constexpr size_t kLarge = 256;
    if (list.size() < kLarge) return;
    // A fixed starting state gives the same order on every run for the same list length.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = list.size() - 1; i > 0; --i) {
        // The low bits of such a generator repeat after short cycles, so the index is taken from
        // the high ones.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(list[i], list[size_t((state >> 33) % (i + 1))]);
    }
}

}  // namespace

void BodySync::flushPending() {
    if (pending_.empty()) return;
    // The queue is emptied before placing starts, so anything queued meanwhile waits for the next
    // flush instead of altering the list being walked.
    auto list = std::move(pending_);
    pending_.clear();
    shuffleLargeBatch(list);
    // A collider may have gone or been placed since it was queued, so its id must still lead to
    // the same pointer before that pointer is used.
    for (auto [id, c] : list)
        if (table_.lookup(id) == c && !c->detail().placed) place(*c);
}

// Undoes either kind of placement. The collider leaves the body's list first, so the rebuilt shape
// no longer includes it.
void BodySync::unplace(Collider& c) {
    auto& d = c.detail();
    d.placed = false;
    if (d.body) {
        auto& v = d.body->detail().colliders;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        Rigidbody* rb = d.body;
        d.body = nullptr;
        d.childIndex = -1;
        rebuildShape(*rb);
    }
    if (d.object) {
        c.transform().unwatch(c);
        world_.removeCollisionObject(d.object.get());
        d.object.reset();
        // syncOwn() sorts its list through each collider's object, so one that has just lost its
        // object must not stay queued.
        if (d.queued)
            changedOwn_.erase(std::remove(changedOwn_.begin(), changedOwn_.end(), &c),
                              changedOwn_.end());
        d.queued = false;
    }
    if (d.triggerBody) {
        auto& v = d.triggerBody->detail().triggers;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        d.triggerBody = nullptr;
    }
    // Released last, because the body's old shape or the collision object pointed at it until the
    // steps above were done.
    d.shape.reset();
}

// Records the keys that shapeOutdated() compares, then chooses the home. A collider that is
// already placed has to go through unplace() first, or it would be listed with its body twice.
void BodySync::place(Collider& c, bool rebuild) {
    auto& d = c.detail();
    d.placed = true;
    d.keyTrigger = c.isTrigger();
    d.key = c.shapeKey();
    d.keyCenter = c.center();
    Rigidbody* rb = nearestBody(c);
    // A body that is not in the world cannot carry the shape, so the collider stands as a static
    // object for now.
    if (rb && !rb->inWorld()) rb = nullptr;
    if (rb && !d.keyTrigger) {
        d.scale = glm::abs(c.transform().lossyScale());
        d.shape = c.makeShape(d.scale);
        d.body = rb;
        rb->detail().colliders.push_back(&c);
        // addBody() passes false here, moves all its colliders over and then rebuilds once.
        if (rebuild) rebuildShape(*rb);
    } else {
        makeOwnObject(c, rb);
    }
}

// ---- bodies ------------------------------------------------------------------

void BodySync::addBody(Rigidbody& rb) {
    auto& bd = rb.detail();
    // Starts with no mass and the shared empty shape; the real shape and settings come with
    // rebuildShape() at the end.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &empty_);
    bd.body = std::make_unique<btRigidBody>(info);
    bd.body->setUserPointer(&rb);
    bd.body->setUserIndex(ColliderTable::kBodyObject);
    bd.body->setWorldTransform(toBt(objectPose(rb.transform())));
    bd.body->setInterpolationWorldTransform(bd.body->getWorldTransform());
    bd.version = rb.transform().version();
    bd.applied = false;
    bodies_.push_back(&rb);
    // Solid colliders already in the world that belong to this body move into it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
        // Passes over colliders of another world, those still waiting to be placed and those with
        // a nearer body of their own.
        if (c->detail().world != bd.world || !c->detail().placed || nearestBody(*c) != &rb)
            continue;
        unplace(*c);
        place(*c, false);
    }
    rebuildShape(rb);
}

void BodySync::dropBody(Rigidbody& rb) {
    auto& bd = rb.detail();
    if (bd.body->isInWorld()) world_.removeRigidBody(bd.body.get());
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    // changed_ holds plain pointers that syncBodies() follows, so a dropped body must leave it
    // too.
    if (bd.dirty)
        changed_.erase(std::remove(changed_.begin(), changed_.end(), &rb), changed_.end());
    bd.dirty = false;
}

void BodySync::markChanged(Collider& c) {
    auto& d = c.detail();
    // The flag keeps a collider in the list once, however often it changes before a step. Without
    // an object of its own there is nothing for syncOwn() to update.
    if (d.queued || !d.object) return;
    d.queued = true;
    changedOwn_.push_back(&c);
}

void BodySync::markChanged(Rigidbody& rb) {
    auto& bd = rb.detail();
    if (bd.dirty || !bd.body) return;
    bd.dirty = true;
    changed_.push_back(&rb);
}

void BodySync::applyChanged(Rigidbody& rb) {
    // The body stays dirty and listed; syncBodies() comes by again, finds nothing different and
    // clears the flag.
    if (rb.detail().dirty) applySettings(rb, true);
}

// The collider's pose seen from the body: the offset between them is turned back by the body's
// rotation. The body's scale plays no part, since shapes are built already scaled.
glm::vec3 BodySync::localPoseIn(const Rigidbody& rb, const Collider& c, glm::quat& rotOut) const {
    const Transform& t = rb.transform();
    glm::quat inv = glm::inverse(t.rotation());
    WorldPose p = shapePose(c);
    rotOut = inv * p.rot;
    return inv * (p.pos - t.position());
}

void BodySync::rebuildShape(Rigidbody& rb) {
    auto& bd = rb.detail();
    if (!bd.body) return;
    // Bullet keeps bounds and contact pairs for the old shape, so the body leaves the world while
    // its shape is swapped and joins again afterwards.
    if (bd.body->isInWorld()) world_.removeRigidBody(bd.body.get());
    auto old = std::move(bd.compound);  // kept until the body lets go of it
    btCollisionShape* shape = &empty_;
    // A lone collider centred on the body's own object needs no offset, so its shape is used
    // directly and no compound is made.
    if (bd.colliders.size() == 1 && &bd.colliders[0]->gameObject() == &rb.gameObject() &&
        bd.colliders[0]->center() == glm::vec3(0.0f)) {
        shape = bd.colliders[0]->detail().shape.get();
        bd.colliders[0]->detail().childIndex = 0;
        bd.colliders[0]->detail().version = rb.transform().version();
    } else if (!bd.colliders.empty()) {
        bd.compound = std::make_unique<btCompoundShape>(true, int(bd.colliders.size()));
        for (size_t i = 0; i < bd.colliders.size(); ++i) {
            Collider* c = bd.colliders[i];
            glm::quat r;
            glm::vec3 p = localPoseIn(rb, *c, r);
            bd.compound->addChildShape(bt(r, p), c->detail().shape.get());
            // syncBodies() uses this index to move the child in the compound when its object
            // moves.
            c->detail().childIndex = int(i);
            c->detail().version = c->transform().version();
        }
        shape = bd.compound.get();
    }
    bd.body->setCollisionShape(shape);
    // Inertia and the swept sphere depend on the shape, so the settings are written afresh. That
    // happens before the body is added, because Bullet gives a joining body the world's gravity
    // unless its flag already forbids it.
    bd.applied = false;
    applySettings(rb, false);
    world_.addRigidBody(bd.body.get(), btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    if (!rb.isKinematic()) bd.body->activate(true);
}

// Writes only the groups that differ from the applied values, or everything while `applied` is
// false. A change between kinematic and dynamic also brings mass and gravity with it.
void BodySync::applySettings(Rigidbody& rb, bool readd) {
    auto& bd = rb.detail();
    btRigidBody* b = bd.body.get();
    if (!b) return;
    bool kinematicChanged = !bd.applied || bd.appliedKinematic != rb.isKinematic();
    bool massChanged = kinematicChanged || bd.appliedMass != rb.mass();
    if (kinematicChanged && readd && b->isInWorld()) {
        // The pair filter depends on it, so the body rejoins the broadphase.
        world_.removeRigidBody(b);
        // With `readd` false the second call passes this branch and does the writing while the
        // body is out of the world.
        applySettings(rb, false);
        world_.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!rb.isKinematic()) b->activate(true);
        return;
    }
    if (massChanged) {
        if (rb.isKinematic()) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setMassProps(0, btVector3(0, 0, 0));
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Bullet works a kinematic body's velocity out of its last move, and a
            // body placed somewhere new (a teleport) would fly off with that jump
            // as its speed: a body let go starts from rest.
            if (bd.applied && bd.appliedKinematic) {
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->setAngularVelocity(btVector3(0, 0, 0));
            }
            b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Zero mass would make the body static for Bullet, so a tiny mass is the least a
            // dynamic body gets.
            float m = std::max(rb.mass(), 1e-4f);
            // Stands when there is no real shape: the inertia of a solid ball of radius 1, so a
            // mass of 10 gives 4 about each axis.
            btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);
            btCollisionShape* s = b->getCollisionShape();
            if (s && s != &empty_) s->calculateLocalInertia(m, inertia);
            b->setMassProps(m, inertia);
            if (b->getActivationState() == DISABLE_DEACTIVATION)
                b->forceActivationState(ACTIVE_TAG);
            b->activate(true);
            // Fast bodies (missiles) sweep a sphere so they don't tunnel.
            btVector3 lo, hi;
            if (s && s != &empty_) {
                s->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 e = (hi - lo) * 0.5f;
                // Half of the thinnest side: a box of 0.2 by 0.4 by 2 gives r = 0.1, so sweeping
                // starts once a step moves it further than 0.1, with a sphere of 0.08 that fits
                // inside.
                float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
                b->setCcdMotionThreshold(r);
                b->setCcdSweptSphereRadius(r * 0.8f);
            }
        }
        b->updateInertiaTensor();
        bd.appliedKinematic = rb.isKinematic();
        bd.appliedMass = rb.mass();
    }
    // Bullet turns the acceleration into a force using the body's mass, so this has to follow
    // setMassProps().
    if (!bd.applied || bd.appliedGravity != rb.useGravity() || kinematicChanged) {
        if (rb.useGravity()) {
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(world_.getGravity());
        } else {
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        bd.appliedGravity = rb.useGravity();
    }
    if (!bd.applied || bd.appliedDrag != rb.drag() || bd.appliedAngularDrag != rb.angularDrag()) {
        b->setDamping(dampingFor(rb.drag(), stepLength_),
                      dampingFor(rb.angularDrag(), stepLength_));
        bd.appliedDrag = rb.drag();
        bd.appliedAngularDrag = rb.angularDrag();
    }
    if (!bd.applied || bd.appliedConstraints != rb.constraints() ||
        bd.appliedFreeze != rb.freezeRotation()) {
        int k = rb.constraints();
        b->setLinearFactor(btVector3(k & Rigidbody::kFreezePositionX ? 0 : 1,
                                     k & Rigidbody::kFreezePositionY ? 0 : 1,
                                     k & Rigidbody::kFreezePositionZ ? 0 : 1));
        // Adds the three rotation bits to the local copy only; the two settings are remembered
        // apart so a change in either is noticed.
        if (rb.freezeRotation()) k |= Rigidbody::kFreezeRotationAll;
        b->setAngularFactor(btVector3(k & Rigidbody::kFreezeRotationX ? 0 : 1,
                                      k & Rigidbody::kFreezeRotationY ? 0 : 1,
                                      k & Rigidbody::kFreezeRotationZ ? 0 : 1));
        bd.appliedConstraints = rb.constraints();
        bd.appliedFreeze = rb.freezeRotation();
    }
    bd.applied = true;
}

void BodySync::setStepLength(float dt) {
    if (dt == stepLength_) return;
    stepLength_ = dt;
    for (Rigidbody* rb : bodies_) {
        // No ordinary drag equals -1, so the damping is worked out again for the new length when
        // the settings are next applied.
        rb->detail().appliedDrag = -1;
        markChanged(*rb);
    }
}

void BodySync::setGravity(const glm::vec3& g) {
    world_.setGravity(bt(g));
    // Bullet hands new world gravity to bodies that are awake; this loop reaches sleeping ones too
    // and leaves out those with gravity off.
    for (Rigidbody* rb : bodies_)
        if (rb->useGravity()) rb->detail().body->setGravity(bt(g));
}

void BodySync::takeTransform(Rigidbody& rb) {
    auto& bd = rb.detail();
    const Transform& t = rb.transform();
    if (t.version() == bd.version) return;
    btRigidBody* b = bd.body.get();
    b->setWorldTransform(toBt(objectPose(t)));
    // A kinematic body keeps its old interpolation pose, from which Bullet works out its velocity.
    // A dynamic one is set down without such a jump, and woken, since asleep it would hang where
    // it was put.
    if (!rb.isKinematic()) {
        b->setInterpolationWorldTransform(b->getWorldTransform());
        b->activate(true);
    }
    bd.version = t.version();
}

// ---- each step ---------------------------------------------------------------

void BodySync::syncIn() {
    // Waiting colliders go in first, so the two passes after it already find them in their bodies
    // or as objects.
    flushPending();
    syncBodies();
    syncOwn();
}

void BodySync::syncBodies() {
    // Applying may re-add a body to Bullet, never to our lists.
    for (Rigidbody* rb : changed_) applySettings(*rb, true);
    for (Rigidbody* rb : changed_) rb->detail().dirty = false;
    changed_.clear();
    for (Rigidbody* rb : bodies_) {
        auto& bd = rb->detail();
        takeTransform(*rb);
        // Keeps the velocity from before the step, which contacts may change during it.
        bd.stepVelocity = gl(bd.body->getLinearVelocity());
        // Solid colliders on child objects may have moved inside the body.
        bool shapeChanged = false, childMoved = false;
        for (Collider* c : bd.colliders) {
            auto& d = c->detail();
            if (shapeOutdated(*c)) {
                shapeChanged = true;
                continue;
            }
            // Scale and pose change only with the transform.
            if (c->transform().version() == d.version) continue;
            // A new scale needs a new shape, not just a new pose. The version is left alone here,
            // as placing the collider again records it.
            if (glm::abs(c->transform().lossyScale()) != d.scale) {
                shapeChanged = true;
                continue;
            }
            d.version = c->transform().version();
            // On the body's own object the collider sits still in the body.
            if (&c->gameObject() == &rb->gameObject() || !bd.compound || d.childIndex < 0) continue;
            glm::quat r;
            glm::vec3 p = localPoseIn(*rb, *c, r);
            // Passing false puts off the compound's bounds, which are then worked out once after
            // all its children have moved.
            bd.compound->updateChildTransform(d.childIndex, bt(r, p), false);
            childMoved = true;
        }
        if (childMoved) bd.compound->recalculateLocalAabb();
        if (shapeChanged) {
            // Works on a copy, because unplace() and place() take colliders out of the body's own
            // list and add them again.
            std::vector<Collider*> cols = bd.colliders;
            for (Collider* c : cols)
                if (shapeOutdated(*c) ||
                    glm::abs(c->transform().lossyScale()) != c->detail().scale) {
                    unplace(*c);
                    place(*c);
                }
        }
    }
}

void BodySync::syncOwn() {
    if (changedOwn_.empty()) return;
    // In the world's order, so the broadphase tree changes as a walk over
    // every object would change it.
    syncing_.swap(changedOwn_);
    std::sort(syncing_.begin(), syncing_.end(), [](const Collider* a, const Collider* b) {
        return a->detail().object->getWorldArrayIndex() < b->detail().object->getWorldArrayIndex();
    });
    for (Collider* c : syncing_) {
        auto& d = c->detail();
        // Cleared first, so that unplace() does not search changedOwn_ for a collider that is now
        // in syncing_.
        d.queued = false;
        if (shapeOutdated(*c)) {
            unplace(*c);
            place(*c);
            continue;
        }
        const Transform& t = c->transform();
        if (t.version() == d.version) continue;
        d.version = t.version();
        if (glm::abs(t.lossyScale()) != d.scale) {
            unplace(*c);
            place(*c);
            continue;
        }
        WorldPose p = shapePose(*c);
        d.pos = p.pos;
        d.rot = p.rot;
        d.object->setWorldTransform(toBt(p));
        // A trigger under a body is kept awake, so the step refreshes its bounds; a sleeping
        // static would keep its old ones and be missed.
        if (!d.triggerBody) world_.updateSingleAabb(d.object.get());
    }
    syncing_.clear();
}

void BodySync::writeBack() {
    for (Rigidbody* rb : bodies_) {
        auto& bd = rb->detail();
        btRigidBody* b = bd.body.get();
        // Kinematic bodies follow their transforms and not the other way round, and a sleeping
        // body has not moved.
        if (rb->isKinematic() || !b->isActive()) continue;
        const btTransform& tr = b->getWorldTransform();
        Transform& t = rb->transform();
        t.setPosition(gl(tr.getOrigin()));
        t.setRotation(gl(tr.getRotation()));
        bd.version = t.version();
        // Moving the body's object moved its children as well. Taking their new versions as seen
        // spares the next syncBodies() from working out poses that did not change within the body.
        for (Collider* c : bd.colliders) c->detail().version = c->transform().version();
        // Triggers are not in the body's shape, so their objects are brought along by hand to
        // where the step left the body.
        for (Collider* c : bd.triggers) {
            auto& d = c->detail();
            WorldPose p = shapePose(*c);
            d.pos = p.pos;
            d.rot = p.rot;
            d.object->setWorldTransform(toBt(p));
            d.version = c->transform().version();
        }
    }
}

}  // namespace ct
