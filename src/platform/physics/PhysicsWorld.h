#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Capsule.h"
#include "platform/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace ct {

class Collider;
class Rigidbody;
class Joint;

// The engine's physics world on Bullet. Bodies and colliders join it when
// they are enabled in an active object and leave it when disabled,
// deactivated or destroyed. Each physics step it takes the transforms that
// scripts moved, steps the world, writes back where dynamic bodies went, and
// then delivers trigger, collision and joint-break callbacks.
class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the running engine, made on first use.
    static PhysicsWorld& get();
    // The world of the running engine if it has one.
    static PhysicsWorld* find();

    void fixedStep(float dt) override;
    void sceneUnloading() override;
    void sceneLoaded() override;

    // ---- membership (called by the components) --------------------------
    void addCollider(Collider& c);
    // `endContacts`: tell the other parties of its trigger contacts that they ended.
    void removeCollider(Collider& c, bool endContacts);
    void addBody(Rigidbody& rb);
    // `dying`: called from the body's destructor, when its object may be half torn down.
    void removeBody(Rigidbody& rb, bool endContacts, bool dying = false);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    // Brings a body's Bullet state in line with its fields and its transform,
    // so a force pushed at a point of a body just moved acts where it stands now.
    void prepare(Rigidbody& rb);
    // A body's settings changed: they are applied at the next step or use.
    void settingsChanged(Rigidbody& rb);
    // A collider's shape fields or its transform changed: it is brought in
    // line at the next step or query.
    void colliderChanged(Collider& c);

    // Takes every moved transform into the world now (each step does this first).
    void syncTransforms();

    // ---- queries ------------------------------------------------------
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                 float maxDistance, int layerMask, QueryTriggers triggers,
                 const ColliderFilter& skip = {}) const;
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, int layerMask,
                                         QueryTriggers triggers) const;
    bool capsuleCast(const Capsule& capsule, const glm::vec3& direction, RaycastHit* hit,
                     float maxDistance, int layerMask, const ColliderFilter& skip) const;
    glm::vec3 capsulePenetration(const Capsule& capsule, int layerMask,
                                 const ColliderFilter& skip) const;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);
    uint64_t stepCount() const;
    size_t contactCount() const;  // pairs touching after the last step
    btDiscreteDynamicsWorld& bullet();
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ct
