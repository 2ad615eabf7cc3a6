#pragma once
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ForceMode.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace ct {

class Collider;
class PhysicsWorld;

// A body the physics world moves (dynamic) or that scripts move and that
// pushes the dynamic ones (kinematic). Its shape is made of the solid
// colliders on its object and its children that have no nearer body.
// The settings may be changed at any time; the body follows at once when a
// velocity or a force is asked for, else at the next physics step.
class Rigidbody : public Component {
public:
    // Bits of `constraints`, as mainstream engines number them.
    static constexpr int kFreezePositionX = 2;
    static constexpr int kFreezePositionY = 4;
    static constexpr int kFreezePositionZ = 8;
    static constexpr int kFreezeRotationX = 16;
    static constexpr int kFreezeRotationY = 32;
    static constexpr int kFreezeRotationZ = 64;
    static constexpr int kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ;
    static constexpr int kFreezeRotationAll =
        kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ;

    // Settings; a change reaches the physics world at the next step, or at
    // once when a velocity or a force is asked for.
    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }  // slows linear motion: v /= 1 + drag * dt each step
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    // Holds the body where it stands until it is gone: it turns kinematic
    // and stays so whoever asks otherwise, and a mover that carries a
    // kinematic body itself (the hero's controller) leaves it still.
    void freeze();
    bool frozen() const { return frozen_; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    int constraints() const { return constraints_; }
    void setConstraints(int bits);

    ~Rigidbody() override;
    static void reflect(TypeBuilder<Rigidbody>& t);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    // Push away from `center` falling off linearly to nothing at `radius`;
    // the push is tilted upwards by lowering the centre by `upwardsModifier`.
    void addExplosionForce(float force, const glm::vec3& center, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Places the body (and its object) now.
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    // Velocity of the body at a world point (its spin included).
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- used by the physics world ------------------------------------
    struct Detail {
        Detail();
        ~Detail();
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<Collider*> colliders;  // solid, in compound child order
        std::vector<Collider*> triggers;   // trigger volumes that move with the body
        unsigned version = ~0u;
        bool applied = false;
        bool appliedKinematic = false;
        bool appliedGravity = true;
        bool appliedFreeze = false;
        int appliedConstraints = 0;
        float appliedMass = 0, appliedDrag = -1, appliedAngularDrag = -1;
        glm::vec3 stepVelocity{0.0f};  // at the start of the last step, before contacts
        bool dirty = false;            // settings changed since they were last applied
    };
    Detail& detail() { return detail_; }
    const Detail& detail() const { return detail_; }
    bool inWorld() const { return detail_.body != nullptr && detail_.world != nullptr; }
    // Gives the body the pushes it was given before it joined the world.
    void applyQueued();

private:
    btRigidBody* live() const;  // the body with the fields applied, or null
    void changed();
    // A push given before the body is in the world (a script waking ahead of
    // it) waits here instead of being lost.
    struct Queued {
        enum class Kind { Force, AtPoint, Torque } kind;
        glm::vec3 v;
        glm::vec3 point;
        ForceMode mode;
    };
    static constexpr size_t kMaxQueued = 16;
    void queue(const Queued& q);
    std::vector<Queued> queued_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool frozen_ = false;
    bool freezeRotation_ = false;
    int constraints_ = 0;
    Detail detail_;
};

}  // namespace ct
