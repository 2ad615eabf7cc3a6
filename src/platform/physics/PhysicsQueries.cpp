#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderTable.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

constexpr float kLongestRay = 100000.0f;

bool inMask(const Collider* c, int mask) {
    int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Whether a query looks at the object at all: triggers if asked, colliders on
// the layers of the mask, bodies (whose parts are checked one by one).
bool wanted(const btCollisionObject* o, int mask, bool triggers) {
    if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if (o->getUserIndex() == ColliderTable::kColliderObject)
        return inMask(static_cast<const Collider*>(o->getUserPointer()), mask);
    return o->getUserIndex() == ColliderTable::kBodyObject;
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};

    RayQuery(int m, bool t) : mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* p) const override {
        return wanted(static_cast<const btCollisionObject*>(p->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderTable::colliderOf(r.m_collisionObject, child);
        if (!c || !inMask(c, mask) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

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

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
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

bool PhysicsQueries::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                             float maxDistance, int layerMask, QueryTriggers triggers) const {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    glm::vec3 dir = direction / len;
    float dist = std::min(maxDistance, kLongestRay);
    btVector3 from = bt(origin), to = bt(origin + dir * dist);
    RayQuery q(layerMask, triggers == QueryTriggers::Collide);
    FastRay walk(q, from, to);
    broadphase_.rayTest(from, to, walk);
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

std::vector<Collider*> PhysicsQueries::overlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                     QueryTriggers triggers) const {
    if (!(radius >= 0.0f)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    SphereQuery q(&probe, layerMask, triggers == QueryTriggers::Collide);
    world_.contactTest(&probe, q);
    std::vector<Collider*> out = std::move(q.found);
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->detail().id < b->detail().id; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace ct
