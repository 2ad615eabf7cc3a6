/*
 * Finds colliders with one sphere query, then pushes the bodies attached to them, with a set to
 * recognise repeats.
 */
#include "arsenal/ExplosionPush.h"

#include <unordered_set>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

std::vector<Collider*> explosionPush(const glm::vec3& center, float radius, float force) {
    std::vector<Collider*> found = Physics::overlapSphere(center, radius);
    std::unordered_set<Rigidbody*> pushed;
    for (Collider* c : found) {
        Rigidbody* body = c->attachedRigidbody();
        if (!body || !pushed.insert(body).second) continue;
        // Comes before the force, because a kinematic body does not respond to forces.
        body->setKinematic(false);
        body->addExplosionForce(force, center, radius);
    }
    return found;
}

}  // namespace ct
