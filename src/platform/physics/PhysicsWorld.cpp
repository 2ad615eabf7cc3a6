#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

constexpr int kColliderObject = 1;  // user index: own object of one collider
constexpr int kBodyObject = 2;      // user index: a rigid body
// Solid colliders this close count as touching; resting contacts hover around zero.
constexpr float kTouchSlop = 0.01f;
constexpr float kLongestRay = 100000.0f;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// What the pair filter needs to know of one side.
struct Side {
    const Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
};

Side sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kBodyObject) {
        s.body = static_cast<const Rigidbody*>(o->getUserPointer());
        s.dynamic = !o->isStaticOrKinematicObject();
    } else if (o->getUserIndex() == kColliderObject) {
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
        if (a.body && a.body == b.body) return false;
        if (a.dynamic || b.dynamic) return true;
        return (a.trigger || b.trigger) && (a.body || b.body);
    }
};

struct WorldPose {
    glm::vec3 pos;
    glm::quat rot;
};

WorldPose objectPose(const Transform& t) { return {t.position(), t.rotation()}; }

// Pose of a collider's shape: its object's pose moved by the scaled centre.
WorldPose shapePose(const Collider& c, [[maybe_unused]] const glm::vec3& scale) {
    const Transform& t = c.transform();
    glm::quat r = t.rotation();
    return {t.position() + r * (c.center * t.lossyScale()), r};
}

btTransform toBt(const WorldPose& p) { return btTransform(bt(p.rot), bt(p.pos)); }

float dampingFor(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^dt; mainstream drag by 1 / (1 + drag dt).
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

template <class F>
void eachRecipient(Collider& c, F&& fn) {
    GameObject* objs[2] = {&c.gameObject(), nullptr};
    const auto& d = c.detail();
    Rigidbody* rb = d.body ? d.body : d.triggerBody;
    if (rb && &rb->gameObject() != objs[0]) objs[1] = &rb->gameObject();
    for (GameObject* o : objs) {
        if (!o || !o->alive() || !o->activeInHierarchy()) continue;
        // Scripts hear contacts even when disabled, as in mainstream engines,
        // so one can switch itself on in response.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* comp = o->components()[i].get();
            if (comp->alive()) fn(*comp);
        }
    }
}

// ---- quick volume tests ----------------------------------------------------
// A trigger needs only whether it overlaps, not contact points; for boxes and
// balls that is a few dot products instead of Bullet's full box-box clipping.

bool simpleShape(const btCollisionObject* o) {
    int t = o->getCollisionShape()->getShapeType();
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE;
}

bool boxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            AR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    btVector3 tw = tb.getOrigin() - ta.getOrigin();
    float t[3] = {tw.dot(A.getColumn(0)), tw.dot(A.getColumn(1)), tw.dot(A.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool boxBallOverlap(const btTransform& tb, const btVector3& e, const btVector3& c, float r) {
    btVector3 l = tb.invXform(c);
    btVector3 q(std::clamp(l.x(), -e.x(), e.x()), std::clamp(l.y(), -e.y(), e.y()), std::clamp(l.z(), -e.z(), e.z()));
    return (l - q).length2() <= r * r;
}

bool quickOverlap(const btCollisionObject* a, const btCollisionObject* b) {
    auto box = [](const btCollisionObject* o) {
        return static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
    };
    auto ball = [](const btCollisionObject* o) {
        return static_cast<const btSphereShape*>(o->getCollisionShape())->getRadius();
    };
    bool aBox = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    bool bBox = b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    if (aBox && bBox) return boxesOverlap(ta, box(a), tb, box(b));
    if (aBox) return boxBallOverlap(ta, box(a), tb.getOrigin(), ball(b));
    if (bBox) return boxBallOverlap(tb, box(b), ta.getOrigin(), ball(a));
    float r = ball(a) + ball(b);
    return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
}

// Volume pairs of simple shapes found overlapping in the current step.
thread_local std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>* t_quickTouches = nullptr;

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool trig = ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    if (trig && t_quickTouches && simpleShape(a) && simpleShape(b)) {
        // Asleep or not: a body resting in a volume stays in it.
        if (quickOverlap(a, b)) t_quickTouches->push_back({a, b});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

}  // namespace

namespace {
}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape empty;

    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Collider*> byId;
    std::vector<Collider*> own;  // colliders with their own object (static or trigger)
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    // Colliders enabled since the last query or step, placed then so fields set
    // right after adding them count.
    std::vector<std::pair<uint32_t, Collider*>> pendingPlace;
    bool unloading = false;
    uint64_t step = 0;
    float lastDt = Engine::kFixedStep;

    struct Pair {
        uint32_t a = 0, b = 0;  // a < b
        bool trigger = false;
        uint64_t seen = 0;
        int event = -1;  // this step's event
    };
    std::unordered_map<uint64_t, Pair> pairs;

    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        uint32_t a, b;
        int first = 0, count = 0;
    };
    struct Point {
        glm::vec3 pos, normal;  // normal towards a
        float sep;
    };
    std::vector<Event> events;
    std::vector<Point> points;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> quickTouches;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Fatten moving boxes along their motion so most steps need no tree update.
        broadphase.setVelocityPrediction(2.0f);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Only moving things need their boxes refreshed; statics are updated when moved.
        world.setForceUpdateAllAabbs(false);
        dispatcher.setNearCallback(nearCallback);
    }

    Collider* lookup(uint32_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    }

    static Rigidbody* nearestBody(Collider& c) {
        for (GameObject* o = &c.gameObject(); o; o = o->parent())
            if (auto* rb = o->getComponent<Rigidbody>()) return rb;
        return nullptr;
    }

    // ---- colliders --------------------------------------------------------

    void makeOwnObject(Collider& c, Rigidbody* triggerBody) {
        auto& d = c.detail();
        const Transform& t = c.transform();
        d.scale = glm::abs(t.lossyScale());
        d.shape = c.makeShape(d.scale);
        d.triggerBody = triggerBody;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(d.shape.get());
        obj->setUserPointer(&c);
        obj->setUserIndex(kColliderObject);
        int flags = 0;
        if (d.keyTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= triggerBody ? btCollisionObject::CF_KINEMATIC_OBJECT
                             : btCollisionObject::CF_STATIC_OBJECT;
        obj->setCollisionFlags(flags);
        WorldPose p = shapePose(c, d.scale);
        d.pos = p.pos;
        d.rot = p.rot;
        obj->setWorldTransform(toBt(p));
        obj->setInterpolationWorldTransform(obj->getWorldTransform());
        world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        // Moving volumes stay awake; statics sleep and are refreshed by hand when moved.
        obj->forceActivationState(triggerBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        d.object = std::move(obj);
        d.version = t.version();
        own.push_back(&c);
        if (triggerBody) triggerBody->detail().triggers.push_back(&c);
    }

    void flushPending() {
        if (pendingPlace.empty()) return;
        auto list = std::move(pendingPlace);
        pendingPlace.clear();
        for (auto [id, c] : list)
            if (lookup(id) == c && !c->detail().placed) place(*c);
    }

    // Takes a collider out of Bullet, keeping its identity and its contacts.
    void unplace(Collider& c) {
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
            world.removeCollisionObject(d.object.get());
            d.object.reset();
            own.erase(std::remove(own.begin(), own.end(), &c), own.end());
        }
        if (d.triggerBody) {
            auto& v = d.triggerBody->detail().triggers;
            v.erase(std::remove(v.begin(), v.end(), &c), v.end());
            d.triggerBody = nullptr;
        }
        d.shape.reset();
    }

    // Puts a registered collider into Bullet where it belongs now.
    void place(Collider& c, bool rebuild = true) {
        auto& d = c.detail();
        d.placed = true;
        d.keyTrigger = c.isTrigger;
        d.key = c.shapeKey();
        d.keyCenter = c.center;
        Rigidbody* rb = nearestBody(c);
        if (rb && !rb->inWorld()) rb = nullptr;
        if (rb && !d.keyTrigger) {
            d.scale = glm::abs(c.transform().lossyScale());
            d.shape = c.makeShape(d.scale);
            d.body = rb;
            rb->detail().colliders.push_back(&c);
            if (rebuild) rebuildShape(*rb);
        } else {
            makeOwnObject(c, rb);
        }
    }

    // ---- bodies -----------------------------------------------------------

    glm::vec3 localPoseIn(const Rigidbody& rb, const Collider& c, glm::quat& rotOut) const {
        const Transform& bt_ = rb.transform();
        glm::quat inv = glm::inverse(bt_.rotation());
        WorldPose p = shapePose(c, c.detail().scale);
        rotOut = inv * p.rot;
        return inv * (p.pos - bt_.position());
    }

    void rebuildShape(Rigidbody& rb) {
        auto& bd = rb.detail();
        if (!bd.body) return;
        bool wasIn = bd.body->isInWorld();
        if (wasIn) world.removeRigidBody(bd.body.get());
        auto old = std::move(bd.compound);
        btCollisionShape* shape = &empty;
        if (bd.colliders.size() == 1 && &bd.colliders[0]->gameObject() == &rb.gameObject() &&
            bd.colliders[0]->center == glm::vec3(0.0f)) {
            shape = bd.colliders[0]->detail().shape.get();
            bd.colliders[0]->detail().childIndex = 0;
            bd.colliders[0]->detail().version = rb.transform().version();
        } else if (!bd.colliders.empty()) {
            bd.compound = std::make_unique<btCompoundShape>(true, int(bd.colliders.size()));
            for (size_t i = 0; i < bd.colliders.size(); ++i) {
                Collider* c = bd.colliders[i];
                glm::quat r;
                glm::vec3 p = localPoseIn(rb, *c, r);
                bd.compound->addChildShape(btTransform(bt(r), bt(p)), c->detail().shape.get());
                c->detail().childIndex = int(i);
                c->detail().version = c->transform().version();
            }
            shape = bd.compound.get();
        }
        bd.body->setCollisionShape(shape);
        bd.applied = false;
        applySettings(rb, false);
        world.addRigidBody(bd.body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        if (!rb.isKinematic) bd.body->activate(true);
        (void)old;
    }

    void applySettings(Rigidbody& rb, bool readd) {
        auto& bd = rb.detail();
        btRigidBody* b = bd.body.get();
        if (!b) return;
        bool kinematicChanged = !bd.applied || bd.appliedKinematic != rb.isKinematic;
        bool massChanged = kinematicChanged || bd.appliedMass != rb.mass;
        if (kinematicChanged && readd && b->isInWorld()) {
            // The pair filter depends on it, so the body rejoins the broadphase.
            world.removeRigidBody(b);
            applySettings(rb, false);
            world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            if (!rb.isKinematic) b->activate(true);
            return;
        }
        if (massChanged) {
            if (rb.isKinematic) {
                b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                b->setMassProps(0, btVector3(0, 0, 0));
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->setAngularVelocity(btVector3(0, 0, 0));
                b->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                float m = std::max(rb.mass, 1e-4f);
                btVector3 inertia(0.4f * m, 0.4f * m, 0.4f * m);
                btCollisionShape* s = b->getCollisionShape();
                if (s && s != &empty) s->calculateLocalInertia(m, inertia);
                b->setMassProps(m, inertia);
                if (b->getActivationState() == DISABLE_DEACTIVATION)
                    b->forceActivationState(ACTIVE_TAG);
                b->activate(true);
                // Fast bodies (missiles) sweep a sphere so they don't tunnel.
                btVector3 lo, hi;
                if (s && s != &empty) {
                    s->getAabb(btTransform::getIdentity(), lo, hi);
                    btVector3 e = (hi - lo) * 0.5f;
                    float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
                    b->setCcdMotionThreshold(r);
                    b->setCcdSweptSphereRadius(r * 0.8f);
                }
            }
            b->updateInertiaTensor();
            bd.appliedKinematic = rb.isKinematic;
            bd.appliedMass = rb.mass;
        }
        if (!bd.applied || bd.appliedGravity != rb.useGravity || kinematicChanged) {
            if (rb.useGravity) {
                b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                b->setGravity(world.getGravity());
            } else {
                b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                b->setGravity(btVector3(0, 0, 0));
            }
            bd.appliedGravity = rb.useGravity;
        }
        if (!bd.applied || bd.appliedDrag != rb.drag || bd.appliedAngularDrag != rb.angularDrag) {
            b->setDamping(dampingFor(rb.drag, lastDt), dampingFor(rb.angularDrag, lastDt));
            bd.appliedDrag = rb.drag;
            bd.appliedAngularDrag = rb.angularDrag;
        }
        if (!bd.applied || bd.appliedConstraints != rb.constraints ||
            bd.appliedFreeze != rb.freezeRotation) {
            int k = rb.constraints;
            b->setLinearFactor(btVector3(k & Rigidbody::kFreezePositionX ? 0 : 1,
                                         k & Rigidbody::kFreezePositionY ? 0 : 1,
                                         k & Rigidbody::kFreezePositionZ ? 0 : 1));
            if (rb.freezeRotation) k |= Rigidbody::kFreezeRotationAll;
            b->setAngularFactor(btVector3(k & Rigidbody::kFreezeRotationX ? 0 : 1,
                                          k & Rigidbody::kFreezeRotationY ? 0 : 1,
                                          k & Rigidbody::kFreezeRotationZ ? 0 : 1));
            bd.appliedConstraints = rb.constraints;
            bd.appliedFreeze = rb.freezeRotation;
        }
        bd.applied = true;
    }

    // ---- joints -----------------------------------------------------------

    void dropConstraint(Joint& j) {
        auto& jd = j.detail();
        if (jd.constraint) {
            world.removeConstraint(jd.constraint.get());
            jd.constraint.reset();
        }
        jd.pending = true;
    }

    void buildPendingJoints() {
        for (Joint* j : joints) {
            auto& jd = j->detail();
            if (jd.constraint) {
                // Scripts may change the break force at any time.
                float limit = std::isfinite(j->breakForce) ? std::max(0.0f, j->breakForce) * lastDt
                                                           : SIMD_INFINITY;
                jd.constraint->setBreakingImpulseThreshold(limit);
            }
            if (!jd.pending || j->broken()) continue;
            Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
            Rigidbody* b = j->connectedBody.get();
            // A joint whose other body is gone holds nothing (it does not fall back to the world).
            if (j->connectedBody.isSet() && !b) continue;
            if (!a || !a->inWorld() || (b && !b->inWorld()) || a == b) continue;
            applySettings(*a, true);
            if (b) applySettings(*b, true);
            glm::vec3 anchor = j->transform().transformPoint(j->anchor);
            jd.constraint = j->makeConstraint(*a->detail().body, b ? b->detail().body.get() : nullptr,
                                              anchor);
            if (!jd.feedback) jd.feedback = std::make_unique<btJointFeedback>();
            jd.constraint->setJointFeedback(jd.feedback.get());
            jd.constraint->enableFeedback(true);
            if (std::isfinite(j->breakForce))
                jd.constraint->setBreakingImpulseThreshold(std::max(0.0f, j->breakForce) * lastDt);
            world.addConstraint(jd.constraint.get(), !j->enableCollision);
            jd.a = a;
            jd.b = b;
            jd.pending = false;
        }
    }

    void dropJointsOf(Rigidbody& rb) {
        for (Joint* j : joints)
            if (j->detail().constraint && (j->detail().a == &rb || j->detail().b == &rb))
                dropConstraint(*j);
    }

    // ---- contacts ---------------------------------------------------------

    // Ends every contact of `c`; trigger contacts tell both sides they ended.
    void endContacts(Collider& c, bool notify) {
        uint32_t id = c.detail().id;
        std::vector<std::pair<uint32_t, bool>> ended;  // other id, trigger
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a == id || it->second.b == id) {
                ended.push_back({it->second.a == id ? it->second.b : it->second.a,
                                 it->second.trigger});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
        if (!notify) return;
        for (auto [otherId, trigger] : ended) {
            if (!trigger) continue;
            Collider* other = lookup(otherId);
            if (!other) continue;
            eachRecipient(*other, [&](Component& s) {
                engine().guard(&s, "onTriggerExit", [&] { s.onTriggerExit(c); });
            });
            if (!lookup(otherId)) continue;
            eachRecipient(c, [&](Component& s) {
                engine().guard(&s, "onTriggerExit", [&] { s.onTriggerExit(*other); });
            });
        }
    }

    // Marks the pair touching this step; returns its event.
    Event& touch(Collider* ca, Collider* cb, bool trig) {
        uint32_t ia = ca->detail().id, ib = cb->detail().id;
        auto [it, fresh] = pairs.try_emplace(pairKey(ia, ib));
        Pair& p = it->second;
        if (fresh) {
            p.a = std::min(ia, ib);
            p.b = std::max(ia, ib);
            p.trigger = trig;
        }
        if (p.seen != step) {
            p.event = int(events.size());
            events.push_back({fresh || p.seen + 1 != step || p.trigger != trig ? Kind::Enter : Kind::Stay,
                              trig, p.a, p.b, int(points.size()), 0});
            p.seen = step;
            p.trigger = trig;
        }
        return events[size_t(p.event)];
    }

    void collectContacts() {
        events.clear();
        points.clear();
        ++step;
        for (auto [A, B] : quickTouches) {
            Collider* ca = colliderOf(A, -1);
            Collider* cb = colliderOf(B, -1);
            if (ca && cb && ca != cb) touch(ca, cb, true);
        }
        quickTouches.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int np = m->getNumContacts();
            if (np == 0) continue;
            const btCollisionObject* A = m->getBody0();
            const btCollisionObject* B = m->getBody1();
            bool trig = (A->getCollisionFlags() | B->getCollisionFlags()) &
                        btCollisionObject::CF_NO_CONTACT_RESPONSE;
            float slop = trig ? 0.0f : kTouchSlop;
            // A volume needs this step's overlap only: kept points go stale when
            // a box slides straight out along their normal.
            struct ClearAfter {
                btPersistentManifold* m;
                bool on;
                ~ClearAfter() {
                    if (on) m->clearManifold();
                }
            } clearAfter{m, trig};
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > slop) continue;
                Collider* ca = colliderOf(A, pt.m_index0);
                Collider* cb = colliderOf(B, pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                Event& ev = touch(ca, cb, trig);
                if (trig) break;  // one point is enough to know a volume holds it
                glm::vec3 nrm = gl(pt.m_normalWorldOnB);  // from B towards A
                if (ca->detail().id != ev.a) nrm = -nrm;
                if (ev.first + ev.count != int(points.size())) continue;  // keep each pair's points together
                points.push_back({(gl(pt.getPositionWorldOnA()) + gl(pt.getPositionWorldOnB())) * 0.5f,
                                  nrm, pt.getDistance()});
                ++ev.count;
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.seen != step) {
                if (it->second.trigger)
                    events.push_back({Kind::Exit, true, it->second.a, it->second.b, 0, 0});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }

    Collider* colliderOf(const btCollisionObject* o, int child) const {
        if (o->getUserIndex() == kColliderObject)
            return static_cast<Collider*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        const auto& cols = rb->detail().colliders;
        if (cols.empty()) return nullptr;
        if (cols.size() == 1 || child < 0 || child >= int(cols.size())) return cols[0];
        return cols[size_t(child)];
    }

    static glm::vec3 velocityOf(const Collider& c) {
        const Rigidbody* rb = c.detail().body;
        if (!rb || !rb->detail().body) return glm::vec3(0.0f);
        // A kinematic body's velocity is worked out from its move in the step.
        if (rb->isKinematic) return gl(rb->detail().body->getLinearVelocity());
        return rb->detail().stepVelocity;
    }

    void deliverTrigger(const Event& e) {
        Collider* a = lookup(e.a);
        Collider* b = lookup(e.b);
        if (!a || !b) return;
        const char* what = e.kind == Kind::Enter  ? "onTriggerEnter"
                           : e.kind == Kind::Stay ? "onTriggerStay"
                                                  : "onTriggerExit";
        auto call = [&](Component& s, Collider& other) {
            engine().guard(&s, what, [&] {
                if (e.kind == Kind::Enter)
                    s.onTriggerEnter(other);
                else if (e.kind == Kind::Stay)
                    s.onTriggerStay(other);
                else
                    s.onTriggerExit(other);
            });
        };
        eachRecipient(*a, [&](Component& s) { call(s, *b); });
        if (lookup(e.a) != a || lookup(e.b) != b) return;
        eachRecipient(*b, [&](Component& s) { call(s, *a); });
    }

    void deliverCollision(const Event& e) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = lookup(side == 0 ? e.a : e.b);
            Collider* other = lookup(side == 0 ? e.b : e.a);
            if (!self || !other) return;
            Collision col;
            col.collider = other;
            col.gameObject = &other->gameObject();
            col.rigidbody = other->detail().body;
            // As they met: the velocities before this step's contacts were resolved.
            col.relativeVelocity = velocityOf(*self) - velocityOf(*other);
            col.contacts.reserve(size_t(e.count));
            for (int i = 0; i < e.count; ++i) {
                const Point& p = points[size_t(e.first + i)];
                col.contacts.push_back({p.pos, side == 0 ? p.normal : -p.normal, p.sep, self, other});
            }
            const char* what = e.kind == Kind::Enter ? "onCollisionEnter" : "onCollisionStay";
            eachRecipient(*self, [&](Component& s) {
                engine().guard(&s, what, [&] {
                    if (e.kind == Kind::Enter)
                        s.onCollisionEnter(col);
                    else
                        s.onCollisionStay(col);
                });
            });
        }
    }

    // ---- transforms -------------------------------------------------------

    // A body its script moved is placed where it now stands.
    void takeTransform(Rigidbody& rb) {
        auto& bd = rb.detail();
        const Transform& t = rb.transform();
        if (t.version() == bd.version) return;
        btRigidBody* b = bd.body.get();
        b->setWorldTransform(toBt(objectPose(t)));
        if (!rb.isKinematic) {
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->activate(true);
        }
        bd.version = t.version();
    }

    void syncBodies() {
        for (Rigidbody* rb : bodies) {
            auto& bd = rb->detail();
            applySettings(*rb, true);
            takeTransform(*rb);
            btRigidBody* b = bd.body.get();
            bd.stepVelocity = gl(b->getLinearVelocity());
            // Solid colliders on child objects may have moved inside the body.
            bool shapeChanged = false, childMoved = false;
            for (Collider* c : bd.colliders) {
                auto& d = c->detail();
                if (d.key != c->shapeKey() || d.keyCenter != c->center || d.keyTrigger != c->isTrigger ||
                    glm::abs(c->transform().lossyScale()) != d.scale) {
                    shapeChanged = true;
                    continue;
                }
                if (c->transform().version() != d.version) {
                    d.version = c->transform().version();
                    if (bd.compound && d.childIndex >= 0) {
                        glm::quat r;
                        glm::vec3 p = localPoseIn(*rb, *c, r);
                        bd.compound->updateChildTransform(d.childIndex, btTransform(bt(r), bt(p)),
                                                          false);
                        childMoved = true;
                    }
                }
            }
            if (childMoved) bd.compound->recalculateLocalAabb();
            if (shapeChanged) {
                std::vector<Collider*> cols = bd.colliders;
                for (Collider* c : cols) {
                    auto& d = c->detail();
                    if (d.key != c->shapeKey() || d.keyCenter != c->center ||
                        d.keyTrigger != c->isTrigger ||
                        glm::abs(c->transform().lossyScale()) != d.scale) {
                        unplace(*c);
                        place(*c);
                    }
                }
            }
        }
    }

    void syncOwn() {
        for (size_t i = 0; i < own.size(); ++i) {
            Collider* c = own[i];
            auto& d = c->detail();
            if (d.key != c->shapeKey() || d.keyCenter != c->center || d.keyTrigger != c->isTrigger) {
                unplace(*c);
                place(*c);
                continue;  // `own` changed under us; the rest get synced next step
            }
            const Transform& t = c->transform();
            if (t.version() == d.version) continue;
            d.version = t.version();
            glm::vec3 s = glm::abs(t.lossyScale());
            if (s != d.scale) {
                unplace(*c);
                place(*c);
                continue;
            }
            WorldPose p = shapePose(*c, s);
            d.pos = p.pos;
            d.rot = p.rot;
            d.object->setWorldTransform(toBt(p));
            if (!d.triggerBody) world.updateSingleAabb(d.object.get());
        }
    }

    void writeBack() {
        for (Rigidbody* rb : bodies) {
            auto& bd = rb->detail();
            btRigidBody* b = bd.body.get();
            if (rb->isKinematic || !b->isActive()) continue;
            const btTransform& tr = b->getWorldTransform();
            Transform& t = rb->transform();
            t.setPosition(gl(tr.getOrigin()));
            t.setRotation(gl(tr.getRotation()));
            bd.version = t.version();
            for (Collider* c : bd.colliders) c->detail().version = c->transform().version();
            for (Collider* c : bd.triggers) {
                auto& d = c->detail();
                WorldPose p = shapePose(*c, d.scale);
                d.pos = p.pos;
                d.rot = p.rot;
                d.object->setWorldTransform(toBt(p));
                d.version = c->transform().version();
            }
        }
    }
};

// ---- PhysicsWorld ------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Anything still registered lets go of us first.
    for (Joint* j : std::vector<Joint*>(impl_->joints)) removeJoint(*j);
    for (auto& [id, c] : std::unordered_map<uint32_t, Collider*>(impl_->byId))
        removeCollider(*c, false);
    for (Rigidbody* rb : std::vector<Rigidbody*>(impl_->bodies)) removeBody(*rb, false, true);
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
uint64_t PhysicsWorld::stepCount() const { return impl_->step; }
size_t PhysicsWorld::contactCount() const { return impl_->pairs.size(); }
glm::vec3 PhysicsWorld::gravity() const { return gl(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(bt(g));
    for (Rigidbody* rb : impl_->bodies)
        if (rb->useGravity) rb->detail().body->setGravity(bt(g));
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
    return impl_->colliderOf(o, childIndex);
}

void PhysicsWorld::sceneUnloading() { impl_->unloading = true; }
void PhysicsWorld::sceneLoaded() { impl_->unloading = false; }

void PhysicsWorld::addCollider(Collider& c) {
    auto& d = c.detail();
    if (d.world) return;
    d.world = this;
    d.id = impl_->nextId++;
    impl_->byId[d.id] = &c;
    impl_->pendingPlace.push_back({d.id, &c});
}

void PhysicsWorld::removeCollider(Collider& c, bool endContacts) {
    auto& d = c.detail();
    if (d.world != this) return;
    impl_->unplace(c);
    impl_->endContacts(c, endContacts && !impl_->unloading);
    impl_->byId.erase(d.id);
    d.world = nullptr;
    d.id = 0;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    auto& bd = rb.detail();
    if (bd.world) return;
    bd.world = this;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &impl_->empty);
    bd.body = std::make_unique<btRigidBody>(info);
    bd.body->setUserPointer(&rb);
    bd.body->setUserIndex(kBodyObject);
    bd.body->setWorldTransform(toBt(objectPose(rb.transform())));
    bd.body->setInterpolationWorldTransform(bd.body->getWorldTransform());
    bd.version = rb.transform().version();
    bd.applied = false;
    impl_->bodies.push_back(&rb);
    // Solid colliders already in the world that belong to this body move into it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
        if (c->detail().world != this || !c->detail().placed || Impl::nearestBody(*c) != &rb) continue;
        impl_->unplace(*c);
        impl_->place(*c, false);
    }
    impl_->rebuildShape(rb);
    for (Joint* j : impl_->joints) j->detail().pending = j->detail().pending || !j->detail().constraint;
}

void PhysicsWorld::removeBody(Rigidbody& rb, bool endContacts, bool dying) {
    auto& bd = rb.detail();
    if (bd.world != this) return;
    impl_->dropJointsOf(rb);
    if (bd.body->isInWorld()) impl_->world.removeRigidBody(bd.body.get());
    impl_->bodies.erase(std::remove(impl_->bodies.begin(), impl_->bodies.end(), &rb),
                        impl_->bodies.end());
    bd.world = nullptr;  // so its colliders no longer find it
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
            impl_->unplace(*c);
            impl_->pendingPlace.push_back({d.id, c});
        } else if (c->isActiveAndEnabled()) {
            // The body went but the collider stays: it becomes static.
            impl_->unplace(*c);
            impl_->place(*c);
        } else {
            removeCollider(*c, endContacts);
        }
    }
    bd.colliders.clear();
    bd.triggers.clear();
    bd.body->setCollisionShape(nullptr);
    bd.body.reset();
    bd.compound.reset();
}

void PhysicsWorld::prepare(Rigidbody& rb) {
    impl_->applySettings(rb, true);
    impl_->takeTransform(rb);
}

void PhysicsWorld::addJoint(Joint& j) {
    auto& jd = j.detail();
    if (jd.world) return;
    jd.world = this;
    jd.pending = true;
    // Built at the next step, so fields set right after adding the joint count.
    impl_->joints.push_back(&j);
}

void PhysicsWorld::removeJoint(Joint& j) {
    auto& jd = j.detail();
    if (jd.world != this) return;
    impl_->dropConstraint(j);
    impl_->joints.erase(std::remove(impl_->joints.begin(), impl_->joints.end(), &j),
                        impl_->joints.end());
    jd.world = nullptr;
    jd.a = jd.b = nullptr;
}

void PhysicsWorld::syncTransforms() {
    impl_->flushPending();
    impl_->syncBodies();
    impl_->syncOwn();
}

void PhysicsWorld::fixedStep(float dt) {
    Impl& m = *impl_;
    if (dt != m.lastDt) {
        m.lastDt = dt;
        for (Rigidbody* rb : m.bodies) rb->detail().appliedDrag = -1;
    }
    syncTransforms();
    m.buildPendingJoints();
    m.quickTouches.clear();
    t_quickTouches = &m.quickTouches;
    m.world.stepSimulation(dt, 0, dt);
    t_quickTouches = nullptr;
    m.writeBack();

    // Joints that gave way this step, with the force they carried.
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (Joint* j : m.joints) {
        auto& jd = j->detail();
        if (jd.constraint && !jd.constraint->isEnabled()) {
            float f = jd.feedback ? jd.feedback->m_appliedForceBodyA.length() : 0.0f;
            f = std::max({f, std::abs(jd.constraint->getAppliedImpulse()) / dt, j->breakForce});
            broken.push_back({Ref<Joint>(j), f});
        }
    }
    for (auto& [j, f] : broken) {
        j->markBroken();
        removeJoint(*j);
    }

    m.collectContacts();
    std::vector<Impl::Event> events = std::move(m.events);
    m.events.clear();
    for (const auto& e : events)
        if (e.trigger) m.deliverTrigger(e);
    for (const auto& e : events)
        if (!e.trigger) m.deliverCollision(e);

    for (auto& [j, f] : broken) {
        Joint* jp = j.get();
        if (!jp) continue;
        GameObject& o = jp->gameObject();
        if (o.activeInHierarchy())
            for (size_t i = 0; i < o.components().size(); ++i) {
                Component* c = o.components()[i].get();
                if (c->alive()) engine().guard(c, "onJointBreak", [&] { c->onJointBreak(f); });
            }
        engine().destroy(jp);
    }
}

// ---- queries -------------------------------------------------------------

namespace {

bool inMask(const Collider* c, int mask) {
    int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& w;
    int mask;
    bool triggers;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};

    RayQuery(const PhysicsWorld& world, int m, bool t) : w(world), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        if (o->getUserIndex() == kColliderObject)
            return inMask(static_cast<const Collider*>(o->getUserPointer()), mask);
        return o->getUserIndex() == kBodyObject;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = w.colliderOf(r.m_collisionObject, child);
        if (!c || !inMask(c, mask) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct SphereQuery : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& w;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*> found;

    SphereQuery(const PhysicsWorld& world, const btCollisionObject* p, int m, bool t)
        : w(world), probe(p), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o == probe) return false;
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        if (o->getUserIndex() == kColliderObject)
            return inMask(static_cast<const Collider*>(o->getUserPointer()), mask);
        return o->getUserIndex() == kBodyObject;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = w.colliderOf(o, firstIsProbe ? index1 : index0);
        if (c && inMask(c, mask)) found.push_back(c);
        return 0;
    }
};

// Walks the broadphase along the ray; boxes, the common case in a city, get
// an exact slab test, anything else Bullet's own ray test.
struct FastRay : btBroadphaseRayCallback {
    RayQuery& q;
    btVector3 from, to;

    FastRay(RayQuery& query, const btVector3& f, const btVector3& t) : q(query), from(f), to(t) {
        btVector3 d = (t - f).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = d.dot(t - f);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (q.m_closestHitFraction == 0.0f) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!q.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), o, shape,
                                            o->getWorldTransform(), q);
            return true;
        }
        const btTransform& tr = o->getWorldTransform();
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        btVector3 lo = tr.invXform(from);
        btVector3 ld = tr.getBasis().transpose() * (to - from);
        float tmin = 0.0f, tmax = 1.0f;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(ld[i]) < 1e-12f) {
                if (lo[i] < -h[i] || lo[i] > h[i]) return true;
                continue;
            }
            float a = (-h[i] - lo[i]) / ld[i], b = (h[i] - lo[i]) / ld[i];
            if (a > b) std::swap(a, b);
            if (a > tmin) {
                tmin = a;
                axis = i;
            }
            tmax = std::min(tmax, b);
            if (tmin > tmax) return true;
        }
        // A ray that starts inside a box does not see it, as with every other shape.
        if (axis < 0 || tmin >= q.m_closestHitFraction) return true;
        btVector3 n(0, 0, 0);
        n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
        btCollisionWorld::LocalRayResult r(o, nullptr, tr.getBasis() * n, tmin);
        q.addSingleResult(r, true);
        return true;
    }
};

}  // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggers triggers) const {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    glm::vec3 dir = direction / len;
    float dist = std::min(maxDistance, kLongestRay);
    btVector3 from = bt(origin), to = bt(origin + dir * dist);
    RayQuery q(*this, layerMask, triggers == QueryTriggers::Collide);
    impl_->flushPending();
    FastRay walk(q, from, to);
    impl_->broadphase.rayTest(from, to, walk);
    if (!q.hit) return false;
    if (hit) {
        hit->distance = q.m_closestHitFraction * dist;
        hit->point = origin + dir * hit->distance;
        glm::vec3 n = gl(q.normal);
        hit->normal = glm::length(n) > 1e-8f ? glm::normalize(n) : -dir;
        hit->collider = q.hit;
        hit->gameObject = &q.hit->gameObject();
        hit->rigidbody = q.hit->detail().body ? q.hit->detail().body : q.hit->detail().triggerBody;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                                   int layerMask, QueryTriggers triggers) const {
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    SphereQuery q(*this, &probe, layerMask, triggers == QueryTriggers::Collide);
    impl_->flushPending();
    const_cast<btDiscreteDynamicsWorld&>(impl_->world).contactTest(&probe, q);
    std::vector<Collider*> out = std::move(q.found);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->detail().id < b->detail().id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace ct
