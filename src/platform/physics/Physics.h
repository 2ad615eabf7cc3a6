#pragma once
#include <array>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"
#include "platform/physics/Capsule.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RaycastHit.h"

namespace ct {

class Camera;
class Collider;
class Rigidbody;

// The physics queries scripts use. They see the world as of the last physics
// step (and every body or collider enabled since); syncTransforms() takes in
// objects moved since.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;

    // Nearest collider along the ray within maxDistance, or false.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // The same, passing through the colliders `skip` names (an object's own parts).
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance, const ColliderFilter& skip, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider touching or inside the sphere.
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // The first solid collider (triggers never) the capsule meets moving
    // along the direction within maxDistance; colliders `skip` names and
    // surfaces the move already leaves are passed through.
    static bool capsuleCast(const Capsule& capsule, const glm::vec3& direction, RaycastHit& hit,
                            float maxDistance, const ColliderFilter& skip = {},
                            int layerMask = kAllLayers);
    // The move found to take the capsule out of the solid colliders it
    // overlaps; zero when it is clear.
    static glm::vec3 capsulePenetration(const Capsule& capsule, const ColliderFilter& skip = {},
                                        int layerMask = kAllLayers);
    static void addExplosionForce(Rigidbody& body, float force, const glm::vec3& center,
                                  float radius, float upwardsModifier = 0.0f,
                                  ForceMode mode = ForceMode::Force);

    // Planes of a view-projection matrix (normals inwards, normalised): left,
    // right, bottom, top, near, far.
    static std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& viewProjection);
    // True when the box lies wholly outside the view; a box that touches or is
    // inside the frustum counts as visible.
    static bool outsideFrustum(const glm::mat4& viewProjection, const Bounds& box);
    static bool outsideFrustum(const Camera& camera, const Bounds& box);

    static void syncTransforms();
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
};

}  // namespace ct
