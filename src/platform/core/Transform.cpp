/*
 * Stores a local position, rotation and scale and derives world values from them through the chain
 * of parents. Setters end in touch, which raises the version here and in all descendants and tells
 * the watchers. The world matrix, its inverse and the world rotation are worked out on demand and
 * kept with the version they belong to, so a mismatch means a recompute. World setters convert
 * into the parent's space and go through the local setters.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"

namespace ct {

glm::quat quatFromEuler(const glm::vec3& d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Snaps a value just short of a full turn to 0, so a rounding error such as -0.0001, which
    // becomes 359.9999, does not read as nearly 360.
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

glm::vec3 eulerFromQuat(const glm::quat& qin) {
    glm::quat q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and can't
    // be told apart, so the other branch gives the whole turn to y and sets z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

// The version goes up before watchers are called, so world data they read is fresh. The next link
// is read after each call, so a watcher must stay on the list during transformChanged.
void Transform::touch() {
    ++version_;
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged();
    for (auto& c : owner_.children()) c->transform().touch();
}

Transform::~Transform() {
    // Each watcher is unhooked before it is told, so it may watch another transform from
    // transformGone.
    while (TransformWatcher* w = watchers_) {
        watchers_ = w->nextWatcher_;
        w->nextWatcher_ = nullptr;
        w->transformGone();
    }
}

// A watcher has a single link, so it can be on one list at a time, and there just once.
void Transform::watch(TransformWatcher& w) {
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
}

void Transform::unwatch(TransformWatcher& w) {
    for (TransformWatcher** p = &watchers_; *p; p = &(*p)->nextWatcher_)
        if (*p == &w) {
            *p = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            return;
        }
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
}
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(quatFromEuler(d)); }

glm::mat4 Transform::localToWorld() const {
    // Checking this transform's own version is enough, because touch carries a parent's change
    // down to here.
    if (worldVersion_ != version_) {
        // T * R * S written out: three full matrix products cost several times more.
        glm::mat3 r = glm::mat3_cast(localRotation_);
        glm::mat4 m(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                    glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
        if (GameObject* p = owner_.parent()) m = p->transform().localToWorld() * m;
        world_ = m;
        worldVersion_ = version_;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    if (GameObject* p = owner_.parent()) return p->transform().transformPoint(localPosition_);
    return localPosition_;
}

glm::quat Transform::rotation() const {
    GameObject* p = owner_.parent();
    if (!p) return localRotation_;
    if (rotationVersion_ != version_) {
        worldRotation_ = p->transform().rotation() * localRotation_;
        rotationVersion_ = version_;
    }
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies scales per axis and ignores rotation, so it is approximate for a turned child of
    // an unevenly scaled parent.
    if (GameObject* p = owner_.parent()) return p->transform().lossyScale() * localScale_;
    return localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    if (GameObject* par = owner_.parent())
        setLocalPosition(par->transform().inverseTransformPoint(p));
    else
        setLocalPosition(p);
}

void Transform::setRotation(const glm::quat& q) {
    if (GameObject* par = owner_.parent())
        setLocalRotation(glm::inverse(par->transform().rotation()) * q);
    else
        setLocalRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& d, bool worldSpace) {
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

// World turns multiply from the left, local ones from the right.
void Transform::rotate(const glm::vec3& e, bool worldSpace) {
    glm::quat q = quatFromEuler(e);
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A near-zero axis has no direction, and normalizing it could give NaN.
    if (glm::dot(axis, axis) < 1e-12f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // For example, 90 degrees about Y through the origin takes (0, 0, 1) to (1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(glm::normalize(q * rotation()));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    if (inverseVersion_ != version_) {
        worldInverse_ = glm::inverse(localToWorld());
        inverseVersion_ = version_;
    }
    return glm::vec3(worldInverse_ * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }

}  // namespace ct
