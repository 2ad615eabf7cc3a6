/*
 * Gives scripts a static front to the physics world and does the view culling tests. Each query
 * looks the world up anew and, when there is none, answers as an empty world would: no hit, no
 * colliders, no push. The culling needs no physics world: both outsideFrustum overloads build six
 * inward planes, one from a matrix and one from the camera, and hand them to the same box test.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Camera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::find();
    return w && w->raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::find();
    return w && w->raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, const ColliderFilter& skip, int layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::find();
    return w && w->raycast(origin, direction, &hit, maxDistance, layerMask, triggers, skip);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::find();
    if (!w) return {};
    return w->overlapSphere(center, radius, layerMask, triggers);
}

bool Physics::capsuleCast(const Capsule& capsule, const glm::vec3& direction, RaycastHit& hit,
                          float maxDistance, const ColliderFilter& skip, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::find();
    return w && w->capsuleCast(capsule, direction, &hit, maxDistance, layerMask, skip);
}

// The world takes the mask before the filter, the reverse of the order here.
glm::vec3 Physics::capsulePenetration(const Capsule& capsule, const ColliderFilter& skip,
                                      int layerMask) {
    PhysicsWorld* w = PhysicsWorld::find();
    return w ? w->capsulePenetration(capsule, layerMask, skip) : glm::vec3(0.0f);
}

void Physics::addExplosionForce(Rigidbody& body, float force, const glm::vec3& center, float radius,
                                float upwardsModifier, ForceMode mode) {
    body.addExplosionForce(force, center, radius, upwardsModifier, mode);
}

std::array<glm::vec4, 6> Physics::frustumPlanes(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is in view when each of its clip x, y and z lies between -w and w. So x >= -w
    // becomes (r3 + r0) · p >= 0, and the other five follow the same pattern.
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& plane : p) {
        float len = glm::length(glm::vec3(plane));
        // The offset is scaled together with the normal, so the plane equation yields a distance
        // in world units, which the slack in outsidePlanes counts on.
        if (len > 0) plane /= len;
    }
    return p;
}

namespace {
// True as soon as one plane has the whole box behind it. A box beyond a corner of the frustum may
// be behind no single plane and then counts as visible, so the test can keep too much but does not
// drop a box that is in view.
bool outsidePlanes(const std::array<glm::vec4, 6>& planes, const Bounds& box) {
    // A millimetre of slack so a box that exactly touches a plane stays visible.
    constexpr float kTouch = 1e-3f;
    for (const glm::vec4& pl : planes) {
        glm::vec3 n(pl);
        // The corner furthest along the plane's inward normal.
        glm::vec3 far = box.center + glm::vec3(n.x >= 0 ? box.extents.x : -box.extents.x,
                                               n.y >= 0 ? box.extents.y : -box.extents.y,
                                               n.z >= 0 ? box.extents.z : -box.extents.z);
        // With a plane of normal (1, 0, 0) and offset 0, a box centred at x = -2 with extent 1
        // reaches only -1 and is outside; with extent 2 it reaches 0 and stays.
        if (glm::dot(n, far) + pl.w < -kTouch) return true;
    }
    return false;
}
}  // namespace

bool Physics::outsideFrustum(const Camera& camera, const Bounds& box) {
    // Planes from the camera itself: the far plane taken out of a float matrix
    // is off by decimetres at a kilometre.
    const Transform& t = camera.transform();
    glm::quat q = t.rotation();
    glm::vec3 f = q * glm::vec3(0, 0, 1), u = q * glm::vec3(0, 1, 0), r = q * glm::vec3(1, 0, 0);
    // Half the view's height and width at distance 1; the field of view is the vertical one. At 90
    // degrees and an aspect of 2 they are 1 and 2.
    float tv = std::tan(glm::radians(camera.fieldOfView) * 0.5f), th = tv * camera.aspect;
    // Work relative to the camera to keep the numbers small.
    Bounds local{box.center - t.position(), box.extents};
    auto plane = [](glm::vec3 n, float d) {
        float len = glm::length(n);
        return glm::vec4(n / len, d / len);
    };
    // The side planes pass through the camera, which is the origin here, so their offset is 0. A
    // point on the left edge has x = -th * z, for which f * th + r gives exactly 0.
    std::array<glm::vec4, 6> planes = {
        plane(f * th + r, 0), plane(f * th - r, 0),       plane(f * tv + u, 0),
        plane(f * tv - u, 0), plane(f, -camera.nearClip), plane(-f, camera.farClip),
    };
    return outsidePlanes(planes, local);
}

bool Physics::outsideFrustum(const glm::mat4& viewProjection, const Bounds& box) {
    return outsidePlanes(frustumPlanes(viewProjection), box);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->syncTransforms();
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::find();
    // Without a world, callers such as the particles still get ordinary gravity.
    return w ? w->gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::setGravity(const glm::vec3& g) { PhysicsWorld::get().setGravity(g); }

}  // namespace ct
