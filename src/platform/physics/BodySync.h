#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btDiscreteDynamicsWorld;

namespace ct {

class Collider;
class ColliderTable;
class Rigidbody;

// Keeps Bullet's bodies and collision objects in line with the scene: where
// each collider belongs (a body's shape, or an object of its own), the
// settings of each body, and the transforms scripts moved before a step and
// that the step moved after it.
class BodySync {
public:
    BodySync(btDiscreteDynamicsWorld& world, const ColliderTable& table);

    // ---- colliders ------------------------------------------------------
    // Placed at the next query or step, so fields set right after enabling count.
    void placeLater(uint32_t id, Collider& c) { pending_.push_back({id, &c}); }
    void flushPending();
    // Puts a registered collider into Bullet where it belongs now.
    void place(Collider& c, bool rebuild = true);
    // Takes a collider out of Bullet, keeping its identity and its contacts.
    void unplace(Collider& c);
    // A collider's fields or transform changed; only those with an object of
    // their own wait here (a body's colliders are checked with their body).
    void markChanged(Collider& c);

    // ---- bodies ---------------------------------------------------------
    void addBody(Rigidbody& rb);
    // Takes the body out of Bullet and forgets it; its colliders are the caller's to re-home.
    void dropBody(Rigidbody& rb);
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    // Brings Bullet's body in line with the settings (`readd`: it may rejoin the broadphase).
    void applySettings(Rigidbody& rb, bool readd);
    // Settings changed by a script are applied at the next step, or at once by applyChanged().
    void markChanged(Rigidbody& rb);
    void applyChanged(Rigidbody& rb);
    // A body its script moved is placed where it now stands.
    void takeTransform(Rigidbody& rb);
    // Drag is given to Bullet per step length: a new length applies it again.
    void setStepLength(float dt);
    void setGravity(const glm::vec3& g);

    // ---- each step -------------------------------------------------------
    // Scripts' moves and setting changes into Bullet.
    void syncIn();
    // Where the step took the dynamic bodies back onto their objects.
    void writeBack();

    static Rigidbody* nearestBody(Collider& c);

private:
    void makeOwnObject(Collider& c, Rigidbody* triggerBody);
    void rebuildShape(Rigidbody& rb);
    void syncBodies();
    void syncOwn();
    glm::vec3 localPoseIn(const Rigidbody& rb, const Collider& c, glm::quat& rotOut) const;

    btDiscreteDynamicsWorld& world_;
    const ColliderTable& table_;
    btEmptyShape empty_;
    // Colliders with their own object (static or trigger) changed since the last step.
    std::vector<Collider*> changedOwn_, syncing_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> changed_;  // bodies whose settings wait to be applied
    std::vector<std::pair<uint32_t, Collider*>> pending_;
    float stepLength_;  // of the last step
};

}  // namespace ct
