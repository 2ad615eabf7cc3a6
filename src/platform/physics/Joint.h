#pragma once
#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;
struct btJointFeedback;

namespace ct {

class PhysicsWorld;

// Ties the rigid body on this object to `connectedBody`, or to the world when
// that is unset. A joint pulled harder than `breakForce` (newtons) breaks: it is
// removed, and the scripts on its object hear onJointBreak once.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    float breakForce = std::numeric_limits<float>::infinity();
    glm::vec3 anchor{0.0f};  // in this object's local space
    bool enableCollision = false;

    ~Joint() override;
    bool broken() const { return broken_; }
    // The force the joint carried in the last step.
    float currentForce() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // ---- used by the physics world ------------------------------------
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(
        btRigidBody& a, btRigidBody* b, const glm::vec3& worldAnchor) const = 0;
    struct Detail {
        Detail();
        ~Detail();
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btTypedConstraint> constraint;
        std::unique_ptr<btJointFeedback> feedback;
        Rigidbody* a = nullptr;
        Rigidbody* b = nullptr;
        bool pending = true;  // waiting for its bodies to be in the world
    };
    Detail& detail() { return detail_; }
    void markBroken() { broken_ = true; }

protected:
    template <class T>
    static void reflectBase(TypeBuilder<T>& t) {
        t.field("connectedBody", static_cast<Ref<Rigidbody> T::*>(&Joint::connectedBody))
            .field("breakForce", static_cast<float T::*>(&Joint::breakForce))
            .field("anchor", static_cast<glm::vec3 T::*>(&Joint::anchor))
            .field("enableCollision", static_cast<bool T::*>(&Joint::enableCollision));
    }

private:
    Detail detail_;
    bool broken_ = false;
};

}  // namespace ct
