#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TransformWatcher.h"

namespace ct {

class GameObject;

// Position, rotation and scale of a game object relative to its parent.
// The world is left-handed like mainstream engines: X right, Y up, Z forward.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    void translate(const glm::vec3& delta, bool worldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    // Turns the object by `degrees` about the world `axis` through `point`,
    // moving it round the point and turning it with the same rotation.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;

    // Bumped on every change here or above, so systems can cache world data.
    unsigned version() const { return version_; }
    void touch();
    // `w` hears of every change here or above until unwatched; it must be
    // unwatched before either of the two goes.
    void watch(TransformWatcher& w);
    void unwatch(TransformWatcher& w);

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    unsigned version_ = 0;
    TransformWatcher* watchers_ = nullptr;
    // World data worked out once per version: scripts read it many times a frame.
    static constexpr unsigned kStale = ~0u;
    mutable glm::mat4 world_{1.0f}, worldInverse_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable unsigned worldVersion_ = kStale, inverseVersion_ = kStale, rotationVersion_ = kStale;
};

// Euler angles in degrees, applied Z, then X, then Y.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace ct
