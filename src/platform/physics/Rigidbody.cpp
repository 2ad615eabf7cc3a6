/*
 * Keeps a body's settings in plain fields and turns script calls into Bullet calls. Setters store
 * the value and mark the body changed; the Bullet side catches up at the next step or use. Most
 * reads and pushes go through live(), which syncs the body first and gives null while it is out of
 * the world. Pushes made in that state are queued and replayed by applyQueued() once the world has
 * added the body.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct {

// Defaulted here, where the Bullet types are complete, so that the owning pointers in Detail can
// delete them.
Rigidbody::Detail::Detail() = default;
Rigidbody::Detail::~Detail() = default;

// The first removal clears the world pointer, so this does nothing if onDisable or onDestroy has
// already taken the body out.
Rigidbody::~Rigidbody() {
    if (detail_.world) detail_.world->removeBody(*this, false, true);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    // Properties are bound to the setters, not the fields, so a value written by name also reaches
    // changed().
    t.property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
        .property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation)
        .property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints)
        .method("setKinematic", &Rigidbody::setKinematic)
        .method("wakeUp", &Rigidbody::wakeUp)
        .method("sleep", &Rigidbody::sleep);
}

void Rigidbody::changed() {
    if (detail_.world) detail_.world->settingsChanged(*this);
}

void Rigidbody::setMass(float m) {
    mass_ = m;
    changed();
}
void Rigidbody::setDrag(float d) {
    drag_ = d;
    changed();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = d;
    changed();
}
void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    changed();
}
void Rigidbody::setKinematic(bool on) {
    // Once frozen, a body stays kinematic: setKinematic(false) still stores true.
    isKinematic_ = on || frozen_;
    changed();
}
void Rigidbody::freeze() {
    frozen_ = true;
    setKinematic(true);
}
void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    changed();
}
void Rigidbody::setConstraints(int bits) {
    constraints_ = bits;
    changed();
}

void Rigidbody::onEnable() { PhysicsWorld::get().addBody(*this); }

void Rigidbody::onDisable() {
    if (detail_.world) detail_.world->removeBody(*this, true);
}

void Rigidbody::onDestroy() {
    if (detail_.world) detail_.world->removeBody(*this, true);
}

// Const getters call this too, yet it may update the Bullet body, hence the cast. The result is
// null until both the world and the Bullet body are set.
btRigidBody* Rigidbody::live() const {
    if (!detail_.world || !detail_.body) return nullptr;
    detail_.world->prepare(const_cast<Rigidbody&>(*this));
    return detail_.body.get();
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* b = live();
    return b ? gl(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    btRigidBody* b = live();
    if (!b || isKinematic_) return;
    // Bullet does not apply the factor itself here. With a factor of (1, 0, 1), a velocity of (3,
    // 4, 5) becomes (3, 0, 5), so a locked axis stays still.
    b->setLinearVelocity(bt(v) * b->getLinearFactor());
    // Setting a velocity does not wake a sleeping body, so it is activated explicitly.
    b->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = live();
    return b ? gl(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    btRigidBody* b = live();
    if (!b || isKinematic_) return;
    b->setAngularVelocity(bt(w) * b->getAngularFactor());
    b->activate(true);
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    // Tested before queueing, so a push on a kinematic body is dropped, not kept for later.
    if (isKinematic_) return;
    btRigidBody* b = live();
    if (!b) {
        queue({Queued::Kind::Force, f, {}, mode});
        return;
    }
    // Recovers the mass for the modes that ignore it. With mass 2, an Acceleration of 3 is applied
    // as a force of 6, which Bullet divides by 2 again. Forces build up until the step; impulses
    // change the velocity at once.
    float m = 1.0f / b->getInvMass();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(bt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(bt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(bt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(bt(f * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) {
    // Rotated before any queueing, so a queued push keeps the world direction it had when it was
    // made.
    addForce(transform().rotation() * f, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                                   ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = live();
    if (!b) {
        queue({Queued::Kind::AtPoint, f, worldPoint, mode});
        return;
    }
    float m = 1.0f / b->getInvMass();
    // Bullet wants the offset from the centre of mass in world axes. A queued push stores the
    // world point, so its offset is measured from where the body stands at replay.
    btVector3 rel = bt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(bt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(bt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(bt(f * m), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = live();
    if (!b) {
        queue({Queued::Kind::Torque, t, {}, mode});
        return;
    }
    btVector3 v = bt(t);
    bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    if (perMass) {
        // Scale by the inertia so the change in spin is what was asked for.
        btVector3 inv = b->getInvInertiaDiagLocal();
        // The inertia diagonal is in body axes, so the torque is turned into them, scaled and
        // turned back. With an inverse inertia of 0.5, a request of 3 becomes 6, which yields 3
        // again. An axis with zero inverse inertia cannot turn and gets 0, avoiding a division by
        // zero.
        btMatrix3x3 rot = b->getWorldTransform().getBasis();
        btVector3 local = rot.transpose() * v;
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        v = rot * local;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(v);
    else
        b->applyTorqueImpulse(v);
    b->activate(true);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody* b = live();
    // Out of the world the transform stands in for the centre of mass, and addForce queues the
    // result.
    const glm::vec3 pos = b ? gl(b->getCenterOfMassPosition()) : transform().position();
    float dist = glm::length(pos - center);
    if (radius > 0.0f && dist >= radius) return;
    // Linear falloff: at distance 4 of radius 10 the push is 0.6 of `force`. A radius of zero or
    // less means full force at any distance.
    float falloff = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    // Lowering the centre tilts the push upwards.
    glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 d = pos - from;
    // The lowered centre sets only the direction, not the falloff. A body sitting right on it has
    // no direction to normalize, so it is pushed straight up.
    glm::vec3 dir = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 1, 0);
    addForce(dir * (force * falloff), mode);
}

// Once the limit is reached new pushes are dropped and the earliest ones kept.
void Rigidbody::queue(const Queued& q) {
    // A body kept out of the world a long time needs no history of every push.
    if (queued_.size() < kMaxQueued) queued_.push_back(q);
}

void Rigidbody::applyQueued() {
    if (!live()) return;
    // The list is moved out first because the add calls below may queue again, which must not grow
    // the vector being walked. If the body is kinematic by now, they discard the pushes.
    const std::vector<Queued> due = std::move(queued_);
    queued_.clear();
    for (const Queued& q : due) {
        switch (q.kind) {
            case Queued::Kind::Force:
                addForce(q.v, q.mode);
                break;
            case Queued::Kind::AtPoint:
                addForceAtPosition(q.v, q.point, q.mode);
                break;
            case Queued::Kind::Torque:
                addTorque(q.v, q.mode);
                break;
        }
    }
}

glm::vec3 Rigidbody::position() const {
    if (btRigidBody* b = live()) return gl(b->getWorldTransform().getOrigin());
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (btRigidBody* b = live()) {
        return gl(b->getWorldTransform().getRotation());
    }
    return transform().rotation();
}

// Moves the transform only; Bullet takes the new pose at the next sync or live() call.
void Rigidbody::movePosition(const glm::vec3& p) { transform().setPosition(p); }
void Rigidbody::moveRotation(const glm::quat& q) { transform().setRotation(q); }

bool Rigidbody::isSleeping() const {
    // Reads the Bullet body directly, so asking does not trigger a sync.
    return detail_.body && !isKinematic_ && detail_.body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    btRigidBody* b = live();
    if (!b || isKinematic_) return;
    // Velocities are cleared so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = live()) b->activate(true);
}

glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    btRigidBody* b = live();
    if (!b) return glm::vec3(0.0f);
    // The offset is in world axes despite the Bullet name. The spin's share is its cross product
    // with the offset: spin (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0) to the linear velocity.
    return gl(b->getVelocityInLocalPoint(bt(worldPoint) - b->getCenterOfMassPosition()));
}

}  // namespace ct
