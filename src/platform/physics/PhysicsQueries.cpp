/*
 * Answers ray, sphere and capsule queries against the Bullet world. Each builds a callback object
 * that first turns whole objects away by layer, trigger flag and filter, then maps each contact to
 * a collider through ColliderTable and checks that collider again, since one body can carry parts
 * on different layers. Rays walk the broadphase trees here with a box test of their own; sphere
 * and capsule queries go through Bullet's contact and sweep tests with a temporary probe that is
 * never added to the world. Distances inside are fractions of the path until the end, when they
 * are multiplied by its length.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderTable.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

// An unlimited query has an infinite distance, which would give no usable end point, so rays and
// sweeps are cut to this length.
constexpr float kLongestRay = 100000.0f;

// The range check comes first because shifting by a negative amount or by 32 and more is
// undefined.
bool inMask(const Collider* c, int mask) {
    int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Whether a query looks at the object at all: triggers if asked, colliders on
// the layers of the mask, bodies (whose parts are checked one by one).
bool wanted(const btCollisionObject* o, int mask, bool triggers) {
    // Triggers are told by the flag that gives them no contact response.
    if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        return false;
    if (o->getUserIndex() == ColliderTable::kColliderObject)
        return inMask(static_cast<const Collider*>(o->getUserPointer()), mask);
    // Objects marked as neither collider nor body are left out of every query.
    return o->getUserIndex() == ColliderTable::kBodyObject;
}

// A contact that maps to no collider counts as skipped; an empty filter skips nothing beyond the
// mask.
bool skipped(const Collider* c, int mask, const ColliderFilter& skip) {
    return !c || !inMask(c, mask) || (skip && skip(*c));
}

// Whether a query that leaves out `skip` would throw away everything it met
// on this object. A mover's sweep starts inside its own body, and Bullet's
// shape test there is a full penetration search: left out up front instead.
bool allSkipped(const btCollisionObject* o, int mask, const ColliderFilter& skip) {
    if (o->getUserIndex() == ColliderTable::kColliderObject)
        return skipped(static_cast<const Collider*>(o->getUserPointer()), mask, skip);
    if (o->getUserIndex() != ColliderTable::kBodyObject) return false;
    // One part that still counts is enough to keep the body; a body with no colliders is left out.
    for (const Collider* c : static_cast<const Rigidbody*>(o->getUserPointer())->detail().colliders)
        if (!skipped(c, mask, skip)) return false;
    return true;
}

// Keeps the nearest hit that passes the mask and filter. It holds the filter by reference, so the
// filter must outlive the query.
struct RayQuery : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    const ColliderFilter& skip;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};

    RayQuery(int m, bool t, const ColliderFilter& s) : mask(m), triggers(t), skip(s) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        // Going through a body's parts up front is only worth it when there is a filter; otherwise
        // addSingleResult sorts them out by mask.
        return wanted(o, mask, triggers) && !(skip && allSkipped(o, mask, skip));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the index of the child here; -1 stands for an object
        // that is a single shape.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderTable::colliderOf(r.m_collisionObject, child);
        // A skipped part leaves the fraction alone, so the ray goes on to whatever lies behind it.
        if (skipped(c, mask, skip) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects a collider for each contact point, so one may appear several times; overlapSphere
// removes the repeats.
struct SphereQuery : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*> found;

    SphereQuery(const btCollisionObject* p, int m, bool t) : probe(p), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != probe && wanted(o, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points that are close but apart. Only a positive distance is
        // dropped, so touching counts as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the pair in either order, so the probe has to be looked for, and the
        // child index taken from the other side.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = ColliderTable::colliderOf(o, firstIsProbe ? index1 : index0);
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
            // A large number in place of infinity, because zero times infinity would make the slab
            // tests NaN.
            m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The length of the ray, as the direction is normalised; the tree walk measures in this
        // unit, while hits are fractions from 0 to 1.
        m_lambda_max = d.dot(t - f);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start.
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
        // The ray is taken into the box's own frame, where the faces line up with the axes. Start
        // and direction stay unnormalised, so the results are fractions of the whole ray.
        btVector3 lo = tr.invXform(from);
        btVector3 ld = tr.getBasis().transpose() * (to - from);
        // The entry starts at 0 with no axis, so an axis is only set by a face met ahead of the
        // start. A ray from x = -5 to 5 against a box of half size 1 at the origin enters at 0.4
        // and leaves at 0.6, through the x face.
        float tmin = 0.0f, tmax = 1.0f;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this pair of faces: the ray misses if it starts outside them, and
            // otherwise they set no bound. Dividing would blow up here.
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
            // The ray leaves one slab before it enters another, or the box is behind the start,
            // where the exit is negative.
            if (tmin > tmax) return true;
        }
        // A ray that starts inside a box does not see it, as with every other shape.
        if (axis < 0 || tmin >= q.m_closestHitFraction) return true;
        btVector3 n(0, 0, 0);
        // The face that was entered last looks against the ray.
        n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
        // The normal is already turned into world space, which the true passed below tells
        // addSingleResult.
        btCollisionWorld::LocalRayResult r(o, nullptr, tr.getBasis() * n, tmin);
        q.addSingleResult(r, true);
        return true;
    }
};

// Bullet's walk of the broadphase trees along a ray (the moving set, then the
// still one; children in its order, with its node test) without its set-up per
// call, and leaving out a box that begins beyond the nearest hit so far, as
// nothing in it could be nearer (a hair of slack keeps rounding out of it).
void walkRay(const btDbvtBroadphase& broadphase, FastRay& ray) {
    // The walk reads the two corners of a node as an array, which only works if they fill the
    // struct with nothing between.
    static_assert(sizeof(btDbvtAabbMm) == 2 * sizeof(btVector3));
    const btVector3& from = ray.from;
    const btVector3& inv = ray.m_rayDirectionInverse;
    const unsigned* sign = ray.m_signs;
    const float lambdaMax = ray.m_lambda_max;
    // Gives where the ray enters the box, as a distance. The sign picks the near corner on each
    // axis, so no swap is needed; tmin may be negative when the ray starts inside.
    auto enters = [&](const btDbvtAabbMm& box, float& tmin) {
        // The box's corners lie one after the other, as Bullet's bounds pair.
        const btVector3* bounds = &box.Mins();
        float tmax, tymin, tymax, tzmin, tzmax;
        tmin = (bounds[sign[0]].getX() - from.getX()) * inv.getX();
        tmax = (bounds[1 - sign[0]].getX() - from.getX()) * inv.getX();
        tymin = (bounds[sign[1]].getY() - from.getY()) * inv.getY();
        tymax = (bounds[1 - sign[1]].getY() - from.getY()) * inv.getY();
        if ((tmin > tymax) || (tymin > tmax)) return false;
        if (tymin > tmin) tmin = tymin;
        if (tymax < tmax) tmax = tymax;
        tzmin = (bounds[sign[2]].getZ() - from.getZ()) * inv.getZ();
        tzmax = (bounds[1 - sign[2]].getZ() - from.getZ()) * inv.getZ();
        if ((tmin > tzmax) || (tzmin > tmax)) return false;
        if (tzmin > tmin) tmin = tzmin;
        if (tzmax < tmax) tmax = tzmax;
        return (tmin < lambdaMax) && (tmax > 0.0f);
    };
    constexpr size_t kOnStack = 64;
    // Small trees need no heap memory; grown takes over when the walk needs more room and is kept
    // for the second tree.
    const btDbvtNode* onStack[kOnStack];
    std::vector<const btDbvtNode*> grown;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        const btDbvtNode** stack = grown.empty() ? onStack : grown.data();
        size_t room = grown.empty() ? kOnStack : grown.size(), depth = 0;
        stack[depth++] = tree.m_root;
        do {
            const btDbvtNode* node = stack[--depth];
            float enter;
            if (!enters(node->volume, enter)) continue;
            // Both sides are distances. After a hit halfway along a 100 m ray, boxes that begin
            // beyond about 50.006 m are left out.
            if (enter > ray.q.m_closestHitFraction * lambdaMax * 1.0001f + 1e-3f) continue;
            if (node->isleaf()) {
                ray.process(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            // Room for both children is made before either is pushed. Growing moves the memory, so
            // stack and room must be read again after it.
            if (depth + 2 > room) {
                if (grown.empty()) grown.assign(stack, stack + depth);
                grown.resize(room * 2);
                stack = grown.data();
                room = grown.size();
            }
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        } while (depth);
    }
}

// A Bullet capsule standing on the segment, and its pose.
struct CapsuleProbe {
    // Bullet's height leaves out the round caps, so it equals the length of the segment: ends at y
    // 0.5 and 1.5 with radius 0.5 give height 1, 2 overall.
    btCapsuleShape shape;
    btTransform pose;

    explicit CapsuleProbe(const Capsule& c)
        : shape(std::max(c.radius, 1e-4f), glm::length(c.b - c.a)),
          pose(btTransform::getIdentity()) {
        pose.setOrigin(bt((c.a + c.b) * 0.5f));
        const glm::vec3 axis = c.b - c.a;
        const float len = glm::length(axis);
        // Bullet's capsule stands along y: turn y onto the segment.
        if (len > 1e-6f) {
            const btVector3 up(0, 1, 0), to = bt(axis / len);
            const btVector3 cross = up.cross(to);
            const float d = up.dot(to);
            // When the segment runs along y the cross product vanishes and gives no axis to turn
            // about: pointing up needs no turn, pointing down takes a half turn about x.
            if (cross.length2() > 1e-12f)
                pose.setRotation(
                    btQuaternion(cross.normalized(), std::acos(std::clamp(d, -1.0f, 1.0f))));
            else if (d < 0)
                pose.setRotation(btQuaternion(btVector3(1, 0, 0), SIMD_PI));
        }
    }
};

void fillHit(RaycastHit& hit, Collider& c, float distance, const glm::vec3& point,
             const glm::vec3& normal, const glm::vec3& dir) {
    hit.distance = distance;
    hit.point = point;
    // Without a usable normal, the hit faces back along the query, so callers get a unit vector
    // either way.
    hit.normal = glm::length(normal) > 1e-8f ? glm::normalize(normal) : -dir;
    hit.collider = &c;
    hit.gameObject = &c.gameObject();
    // The body the collider is part of, or else the one its trigger goes with; null when it has
    // neither.
    hit.rigidbody = c.detail().body ? c.detail().body : c.detail().triggerBody;
}

// Keeps the first solid surface that stands against the move; dir must be a unit vector for the
// limit on the normal to mean the same for every sweep.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
    int mask;
    const ColliderFilter& skip;
    btVector3 dir;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    SweepQuery(int m, const ColliderFilter& s, const btVector3& d) : mask(m), skip(s), dir(d) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return wanted(o, mask, false) && !allSkipped(o, mask, skip);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderTable::colliderOf(r.m_hitCollisionObject, child);
        if (skipped(c, mask, skip) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // A surface the move already leaves does not hold it (a capsule that
        // starts touching a wall can still step away from it).
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        // Recorded only after all the checks, so a rejected surface does not shorten the sweep and
        // hide one further on.
        m_closestHitFraction = r.m_hitFraction;
        hit = c;
        normal = n;
        // Taken as a world position, as Bullet's own closest-hit callback does, whatever the field
        // is called.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Keeps one push per collider, the deepest, because a single collider can report several points
// and adding them all would push too far.
struct PenetrationQuery : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    const ColliderFilter& skip;
    // Deepest push out of each collider met.
    std::vector<std::pair<Collider*, btVector3>> pushes;

    PenetrationQuery(const btCollisionObject* p, int m, const ColliderFilter& s)
        : probe(p), mask(m), skip(s) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != probe && wanted(o, mask, false) && !allSkipped(o, mask, skip);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Mere touching needs no push, unlike in SphereQuery, where it counts.
        if (cp.getDistance() >= 0.0f) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        Collider* c = ColliderTable::colliderOf(
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
            firstIsProbe ? index1 : index0);
        if (skipped(c, mask, skip)) return 0;
        // The normal is on the second object; the probe moves along it when it is the first.
        btVector3 push = cp.m_normalWorldOnB * -cp.getDistance() * (firstIsProbe ? 1.0f : -1.0f);
        for (auto& [other, deepest] : pushes)
            if (other == c) {
                if (push.length2() > deepest.length2()) deepest = push;
                return 0;
            }
        pushes.emplace_back(c, push);
        return 0;
    }
};

}  // namespace

bool PhysicsQueries::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                             float maxDistance, int layerMask, QueryTriggers triggers,
                             const ColliderFilter& skip) const {
    float len = glm::length(direction);
    // Refuses a direction without length, a distance of zero or less, and NaN in either.
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    glm::vec3 dir = direction / len;
    float dist = std::min(maxDistance, kLongestRay);
    btVector3 from = bt(origin), to = bt(origin + dir * dist);
    RayQuery q(layerMask, triggers == QueryTriggers::Collide, skip);
    FastRay walk(q, from, to);
    walkRay(broadphase_, walk);
    if (!q.hit) return false;
    // The fraction is of the shortened ray, so 0.4 of a 10 m ray is 4 m. The hit point is worked
    // out from this, as the callback stores none.
    const float at = q.m_closestHitFraction * dist;
    if (hit) fillHit(*hit, *q.hit, at, origin + dir * at, gl(q.normal), dir);
    return true;
}

std::vector<Collider*> PhysicsQueries::overlapSphere(const glm::vec3& center, float radius,
                                                     int layerMask, QueryTriggers triggers) const {
    // A radius of zero is allowed and asks what lies at the point; Bullet gets a tiny sphere for
    // it. Negative and NaN radii find nothing.
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    SphereQuery q(&probe, layerMask, triggers == QueryTriggers::Collide);
    world_.contactTest(&probe, q);
    std::vector<Collider*> out = std::move(q.found);
    // Sorting by id brings repeats together, which unique needs, and gives an order that does not
    // depend on memory addresses.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->detail().id < b->detail().id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool PhysicsQueries::capsuleCast(const Capsule& capsule, const glm::vec3& direction,
                                 RaycastHit* hit, float maxDistance, int layerMask,
                                 const ColliderFilter& skip) const {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(maxDistance, kLongestRay);
    CapsuleProbe probe(capsule);
    btTransform to = probe.pose;
    // Only the position changes between the two poses, so the capsule does not turn during the
    // sweep.
    to.setOrigin(probe.pose.getOrigin() + bt(dir * dist));
    SweepQuery q(layerMask, skip, bt(dir));
    world_.convexSweepTest(&probe.shape, probe.pose, to, q);
    if (!q.hit) return false;
    if (hit) fillHit(*hit, *q.hit, q.m_closestHitFraction * dist, gl(q.point), gl(q.normal), dir);
    return true;
}

glm::vec3 PhysicsQueries::capsulePenetration(const Capsule& capsule, int layerMask,
                                             const ColliderFilter& skip) const {
    CapsuleProbe shape(capsule);
    btCollisionObject probe;
    // The probe only points to the shape, so shape has to stay in scope until the contact test is
    // done.
    probe.setCollisionShape(&shape.shape);
    probe.setWorldTransform(shape.pose);
    PenetrationQuery q(&probe, layerMask, skip);
    world_.contactTest(&probe, q);
    btVector3 sum(0, 0, 0);
    for (auto& [c, push] : q.pushes) sum += push;
    return gl(sum);
}

}  // namespace ct
