/*
 * Answers yes or no for pairs with a trigger volume in place of Bullet's contact generation. The
 * dispatcher's near callback takes such a pair only while a Collecting guard is alive and both
 * shapes are known, and records it if any convex part of one object overlaps any part of the
 * other. Boxes and balls have direct tests and other convex pairs go through GJK. Pairs not taken
 * go on to Bullet's default callback.
 */
#include "platform/physics/TriggerOverlap.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

namespace ct {

namespace {

// The flags are joined with OR, so one object without contact response is enough.
bool isVolumePair(const btCollisionObject* a, const btCollisionObject* b) {
    return ((a->getCollisionFlags() | b->getCollisionFlags()) &
            btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Boxes turned apart: all fifteen separating axes. Kept out of line so the
// common case below does not pay for setting it up.
[[gnu::noinline]] bool turnedBoxesOverlap(const btMatrix3x3& A, const btVector3& ea,
                                          const btMatrix3x3& B, const btVector3& eb,
                                          const btVector3& tw) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // B's axis j measured along A's axis i, which lets the tests below run in A's frame.
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            // When two edges are nearly parallel their cross product is almost zero, and rounding
            // alone could then show a gap. The small addition widens the boxes' reach a little so
            // that it does not.
            AR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    float t[3] = {tw.dot(A.getColumn(0)), tw.dot(A.getColumn(1)), tw.dot(A.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j] + eb[j])
            return false;
    // The last nine axes are the cross products of an edge of A with an edge of B. A's extent
    // along its own edge i adds nothing there, so only i1 and i2 count, and likewise j1 and j2 for
    // B.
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

bool boxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb,
                  const btVector3& eb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    btVector3 tw = tb.getOrigin() - ta.getOrigin();
    // The comparison is exact. Boxes turned almost alike take the full test, which is slower but
    // still right for them.
    if (!(A == B)) return turnedBoxesOverlap(A, ea, B, eb, tw);
    // Turned alike (a volume on its own car, unturned boxes): the face axes
    // of one box decide on their own.
    for (int i = 0; i < 3; ++i)
        if (std::abs(tw.dot(A.getColumn(i))) > ea[i] + eb[i]) return false;
    return true;
}

bool boxBallOverlap(const btTransform& tb, const btVector3& e, const btVector3& c, float r) {
    // In the box's own frame the nearest box point is the centre clamped to the half extents. With
    // extents (1, 1, 1), a centre at (3, 0, 0) clamps to (1, 0, 0); the squared distance 4 is
    // within a radius of 2, as touching counts.
    btVector3 l = tb.invXform(c);
    btVector3 q(std::clamp(l.x(), -e.x(), e.x()), std::clamp(l.y(), -e.y(), e.y()),
                std::clamp(l.z(), -e.z(), e.z()));
    return (l - q).length2() <= r * r;
}

bool convexOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                   const btTransform& tb) {
    int ka = a->getShapeType(), kb = b->getShapeType();
    // As getHalfExtentsWithMargin, without its three virtual calls for the margin.
    auto box = [](const btConvexShape* s) {
        auto* shape = static_cast<const btBoxShape*>(s);
        const btScalar m = shape->btConvexInternalShape::getMargin();
        btVector3 e = shape->getHalfExtentsWithoutMargin();
        e += btVector3(m, m, m);
        return e;
    };
    auto ball = [](const btConvexShape* s) {
        return static_cast<const btSphereShape*>(s)->getRadius();
    };
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return boxesOverlap(ta, box(a), tb, box(b));
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return boxBallOverlap(ta, box(a), tb.getOrigin(), ball(b));
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return boxBallOverlap(tb, box(b), ta.getOrigin(), ball(a));
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        float r = ball(a) + ball(b);
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    // GJK alone: it says "apart" with a distance, or stops once they overlap.
    // It measures the shapes' cores; the margins (a capsule's radius) lie around them.
    btGjkEpaSolver2::sResults res;
    // A false return is taken as overlap. Otherwise the gap between cores is held against both
    // margins: capsules of radius 0.5 with cores 0.8 apart overlap, since 0.8 <= 1.0.
    return !btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), res) ||
           res.distance <= a->getMargin() + b->getMargin();
}

// Calls `fn(shape, worldTransform)` for each convex part of the object
// (knownShape() said they all are).
template <class F>
void eachPart(const btCollisionObject* o, F&& fn) {
    // The casts below are unchecked, so the object must have passed knownShape() first. A child's
    // transform is relative to the compound, hence the product with the object's own.
    const btCollisionShape* s = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (s->isConvex()) {
        fn(static_cast<const btConvexShape*>(s), t);
        return;
    }
    auto* comp = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < comp->getNumChildShapes(); ++i)
        fn(static_cast<const btConvexShape*>(comp->getChildShape(i)),
           t * comp->getChildTransform(i));
}

// Looks one level deep: a compound inside a compound is not convex, so it is refused and the pair
// is left to Bullet.
bool knownShape(const btCollisionObject* o) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isConvex()) return true;
    if (!s->isCompound()) return false;
    auto* comp = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < comp->getNumChildShapes(); ++i)
        if (!comp->getChildShape(i)->isConvex()) return false;
    return true;
}

}  // namespace

void TriggerOverlap::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                  const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Only a Dispatcher is ever given this callback.
    TriggerOverlap* collecting = static_cast<Dispatcher&>(d).collecting_;
    if (collecting && isVolumePair(a, b) && handles(a, b)) {
        // Asleep or not: a body resting in a volume stays in it.
        if (overlap(a, b)) collecting->touches_.push_back({a, b});
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

TriggerOverlap::Dispatcher::Dispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
    // The callback casts the dispatcher it is given to this class, so it must not be installed on
    // any other kind.
    setNearCallback(nearCallback);
}

// Keeps a plain pointer to `t`, which must outlive the guard. Touches from earlier steps are not
// cleared here; that is left to clear().
TriggerOverlap::Collecting::Collecting(Dispatcher& d, TriggerOverlap& t) : d_(d) {
    d_.collecting_ = &t;
}
// Resets to null, not to an earlier target, so guards on one dispatcher must not be nested.
TriggerOverlap::Collecting::~Collecting() { d_.collecting_ = nullptr; }

bool TriggerOverlap::handles(const btCollisionObject* a, const btCollisionObject* b) {
    return knownShape(a) && knownShape(b);
}

// Call only when handles() is true for the pair. A lambda cannot break out of eachPart's loop, so
// once `hit` is set the remaining parts are visited but not tested.
bool TriggerOverlap::overlap(const btCollisionObject* a, const btCollisionObject* b) {
    bool hit = false;
    eachPart(a, [&](const btConvexShape* sa, const btTransform& ta) {
        if (hit) return;
        eachPart(b, [&](const btConvexShape* sb, const btTransform& tb) {
            if (!hit) hit = convexOverlap(sa, ta, sb, tb);
        });
    });
    return hit;
}

}  // namespace ct
