#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace ct {

class PhysicsWorld;
class Rigidbody;

// The shape of an object for physics: solid, or a trigger volume that only
// reports what enters, stays in and leaves it. Its layer is its object's layer.
// Solid colliders on an object with a rigid body (or under one) move with that
// body; the others are static and follow their object's transform.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    ~Collider() override;

    // The body this collider moves with: the nearest rigid body on its object
    // or a parent, null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as it stands in the physics world.
    Bounds bounds() const;
    int layer() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- used by the physics world ------------------------------------
    // Builds the shape at the given world scale (absolute values).
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // Half extents of the unrotated shape at that scale, for bounds.
    virtual glm::vec3 localHalfExtents(const glm::vec3& scale) const = 0;
    // Packs the fields that decide the shape, to notice changes made by scripts.
    virtual glm::vec4 shapeKey() const = 0;

    struct Detail {
        Detail();
        ~Detail();
        uint32_t id = 0;
        PhysicsWorld* world = nullptr;
        Rigidbody* body = nullptr;  // the body whose shape holds this solid collider
        Rigidbody* triggerBody = nullptr;  // a trigger's body, which gets its callbacks too
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // own object: static or trigger
        int childIndex = -1;  // in the body's compound shape
        unsigned version = ~0u;  // transform version last synced
        glm::vec3 scale{1.0f};
        glm::vec4 key{0.0f};
        glm::vec3 keyCenter{0.0f};
        bool keyTrigger = false;
        bool placed = false;  // in Bullet (a collider waits until the next query or step)
        // World pose of the shape as last given to the physics world.
        glm::vec3 pos{0.0f};
        glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Detail& detail() { return detail_; }
    const Detail& detail() const { return detail_; }

protected:
    template <class T>
    static void reflectBase(TypeBuilder<T>& t) {
        t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("center", static_cast<glm::vec3 T::*>(&Collider::center));
    }

private:
    Detail detail_;
};

}  // namespace ct
