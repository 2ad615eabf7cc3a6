#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/TransformWatcher.h"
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
// Its fields are set through accessors, so the physics world hears of each
// change instead of checking every collider every step.
class Collider : public Component, public TransformWatcher {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    glm::vec3 center() const { return center_; }  // in the object's local space
    void setCenter(glm::vec3 center);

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
        Rigidbody* body = nullptr;         // the body whose shape holds this solid collider
        Rigidbody* triggerBody = nullptr;  // a trigger's body, which gets its callbacks too
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // own object: static or trigger
        int childIndex = -1;                        // in the body's compound shape
        unsigned version = ~0u;                     // transform version last synced
        glm::vec3 scale{1.0f};
        glm::vec4 key{0.0f};
        glm::vec3 keyCenter{0.0f};
        bool keyTrigger = false;
        bool placed = false;  // in Bullet (a collider waits until the next query or step)
        bool queued = false;  // its own object waits to be brought in line at the next step
        // World pose of the shape as last given to the physics world.
        glm::vec3 pos{0.0f};
        glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Detail& detail() { return detail_; }
    const Detail& detail() const { return detail_; }

protected:
    template <class T>
    static void reflectBase(TypeBuilder<T>& t) {
        t.property("isTrigger", static_cast<bool (T::*)() const>(&Collider::isTrigger),
                   static_cast<void (T::*)(bool)>(&Collider::setTrigger))
            .property("center", static_cast<glm::vec3 (T::*)() const>(&Collider::center),
                      static_cast<void (T::*)(glm::vec3)>(&Collider::setCenter));
    }
    // A field that decides the shape changed: the physics world rebuilds it.
    void shapeChanged();
    // Sets a shape field, telling the physics world if it changed.
    template <class F>
    void setShapeField(F& field, const F& value) {
        if (field == value) return;
        field = value;
        shapeChanged();
    }

private:
    void transformChanged() override { shapeChanged(); }

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    Detail detail_;
};

}  // namespace ct
