/*
 * Walks a character frame by frame: update() turns the input axes or the AI's stick into a
 * velocity in move_, which is then spent in one of two ways. With a non-kinematic Rigidbody,
 * update() stops there and fixedUpdate() copies move_ into the body's velocity. Otherwise update()
 * works out a new position itself, first out of overlaps, then along the move, then clear of
 * tagged objects and last onto the ground, and writes the transform once at the end. fallSpeed_
 * carries the fall from frame to frame in the second way, while both ways set grounded_.
 */
#include "platform/packages/ThirdPersonController.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

void ThirdPersonController::reflect(TypeBuilder<ThirdPersonController>& t) {
    t.field("walkSpeed", &ThirdPersonController::walkSpeed);
    t.field("runSpeed", &ThirdPersonController::runSpeed);
    t.field("turnSpeed", &ThirdPersonController::turnSpeed);
    t.field("stepHeight", &ThirdPersonController::stepHeight);
    t.field("radius", &ThirdPersonController::radius);
    t.field("height", &ThirdPersonController::height);
    t.field("gravity", &ThirdPersonController::gravity);
    t.field("useInput", &ThirdPersonController::useInput);
    t.field("horizontalAxis", &ThirdPersonController::horizontalAxis);
    t.field("verticalAxis", &ThirdPersonController::verticalAxis);
    t.field("cameraTransform", &ThirdPersonController::cameraTransform);
    t.field("keepClearOf", &ThirdPersonController::keepClearOf);
    t.field("keepClearDistance", &ThirdPersonController::keepClearDistance);
    t.method("takeDamageValue", &ThirdPersonController::takeDamageValue);
    t.method("isGrounded", &ThirdPersonController::isGrounded);
}

void ThirdPersonController::takeDamage(const DamageRecord& damage) {
    if (auto* h = getComponent<HealthController>())
        h->takeDamage(damage);
    else
        logError("ThirdPersonController on '" + objectPath(&gameObject()) +
                 "' has no HealthController to take damage");
    // The hit trigger is set even when no HealthController took the damage.
    if (auto* a = getComponent<Animator>()) a->setTrigger("hit");
}

void ThirdPersonController::takeDamageValue(int amount) {
    DamageRecord d;
    d.damageValue = amount;
    takeDamage(d);
}

// Gives a ground direction of length 0 to 1, which update() scales to a speed. A dead character
// gets zero here, before either the AI's stick or the axes are read.
glm::vec3 ThirdPersonController::wantedMove() const {
    if (auto* h = getComponent<HealthController>(); h && h->isDead()) return glm::vec3(0.0f);
    if (!useInput) {
        glm::vec3 m(aiStick_.x, 0.0f, aiStick_.z);
        return glm::length(m) > 1.0f ? glm::normalize(m) : m;
    }
    Input& in = Input::get();
    const float h = in.hasAxis(horizontalAxis) ? in.getAxis(horizontalAxis) : 0.0f;
    const float v = in.hasAxis(verticalAxis) ? in.getAxis(verticalAxis) : 0.0f;
    glm::vec3 fwd(0, 0, 1), right(1, 0, 0);
    if (GameObject* cam = cameraTransform.get()) {
        fwd = cam->transform().forward();
        fwd.y = 0;
        // A camera looking straight down or up has no direction left on the ground, so world +z
        // stands in and a zero vector is never normalized.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
        // A quarter turn of fwd about the vertical: fwd (0, 0, 1) gives right (1, 0, 0).
        right = glm::vec3(fwd.z, 0, -fwd.x);
    }
    glm::vec3 m = right * h + fwd * v;
    // Both axes at 1 give a length of 1.41, which is cut to 1 so diagonals are no faster; shorter
    // vectors keep their length for walking.
    if (glm::length(m) > 1.0f) m = glm::normalize(m);
    return m;
}

void ThirdPersonController::face(const glm::vec3& dir, float dt) {
    if (glm::length(dir) < 1e-3f) return;
    const glm::quat want = math::lookRotation(glm::normalize(dir));
    // At 540 degrees per second, a frame of 0.02 s turns him at most 10.8 degrees.
    transform().setRotation(math::rotateTowards(transform().rotation(), want, turnSpeed * dt));
}

Capsule ThirdPersonController::body(const glm::vec3& feet) const {
    // The lowest part clears a step, so kerbs and stairs are left to the ground ray.
    const float bottom = stepHeight + 0.05f + radius;
    // With the default sizes the sphere centres lie 0.8 and 1.45 above the feet, so the capsule
    // spans 0.45 to 1.8. The max() keeps the top from falling below the bottom when height is
    // small, leaving a sphere.
    const float top = std::max(bottom, height - radius);
    return {feet + glm::vec3(0, bottom, 0), feet + glm::vec3(0, top, 0), radius};
}

bool ThirdPersonController::ownPart(const Collider& c) const {
    return isUnder(&c.gameObject(), gameObject());
}

// Sweeps up to three times, each pass spending what the last one left over. For delta (3, 0, 4)
// and a wall of normal (-1, 0, 0) hit at 2.02, he goes 2 along the path, and the remaining (1.8,
// 0, 2.4) loses its part into the wall, leaving (0, 0, 2.4). What is left after the third pass is
// dropped.
glm::vec3 ThirdPersonController::slide(glm::vec3 feet, glm::vec3 delta) const {
    constexpr float kSkin = 0.02f;  // kept clear of what he meets, so the next sweep starts free
    const ColliderFilter skip = [this](const Collider& c) { return ownPart(c); };
    for (int i = 0; i < 3; ++i) {
        const float len = glm::length(delta);
        if (len < 1e-5f) break;
        const glm::vec3 dir = delta / len;
        RaycastHit hit;
        if (!Physics::capsuleCast(body(feet), dir, hit, len + kSkin, skip)) return feet + delta;
        const float go = std::max(0.0f, hit.distance - kSkin);
        feet += dir * go;
        // The rest of the move goes along what he met.
        glm::vec3 n(hit.normal.x, 0.0f, hit.normal.z);
        // A floor or ceiling hit has no horizontal normal to slide along, so the move ends here.
        if (glm::length(n) < 1e-4f) break;
        n = glm::normalize(n);
        delta = dir * (len - go);
        delta -= n * glm::dot(delta, n);
    }
    return feet;
}

namespace {
// Someone who still stands in the way: a fallen body has its solid colliders off.
bool standsInTheWay(const GameObject& o) {
    for (const Collider* c : o.getComponentsInChildren<Collider>())
        if (c->enabled() && !c->isTrigger()) return true;
    return false;
}
}  // namespace

// Works through the tagged objects in turn, each starting from where the one before left `to`.
// With an object at the origin, a distance of 1.1 and `to` at x = 0.5, he slides 0.6 further along
// +x.
glm::vec3 ThirdPersonController::keepClear(const glm::vec3& from, glm::vec3 to) const {
    if (keepClearOf.empty() || keepClearDistance <= 0.0f) return to;
    for (const GameObject* o : engine().findAllWithTag(keepClearOf)) {
        if (o == &gameObject() || !standsInTheWay(*o)) continue;
        const glm::vec3 at = o->transform().position();
        glm::vec2 away(to.x - at.x, to.z - at.z);
        const float d = glm::length(away);
        if (d >= keepClearDistance) continue;
        // Standing on the very same spot gives no direction, so he backs off towards where he came
        // from, or along -z if that is the same spot too.
        if (d < 1e-4f) away = glm::vec2(from.x - at.x, from.z - at.z);
        if (glm::length(away) < 1e-4f) away = glm::vec2(0.0f, -1.0f);
        away = glm::normalize(away) * keepClearDistance;
        // Out along the ground, stopping at walls like any other step.
        to = slide(to, glm::vec3(at.x + away.x - to.x, 0.0f, at.z + away.y - to.z));
    }
    return to;
}

void ThirdPersonController::update() {
    const float dt = engine().deltaTime();
    Rigidbody* rb = getComponent<Rigidbody>();
    // Leaves before any position is worked out, and clears move_ so that fixedUpdate() does not go
    // on using the last velocity.
    if (rb && rb->frozen()) {
        move_ = glm::vec3(0.0f);
        if (auto* a = getComponent<Animator>()) a->setFloat("Speed", 0.0f);
        return;
    }
    const glm::vec3 stick = wantedMove();
    const float mag = glm::length(stick);
    // Two straight ranges: with the default speeds a stick of 0.25 gives 1, 0.5 gives 2, 0.6 gives
    // 3 and 1 gives 5.
    const float speed = mag > 0.5f ? runSpeed * mag : walkSpeed * (mag / 0.5f);
    move_ = mag > 1e-3f ? glm::normalize(stick) * speed : glm::vec3(0.0f);
    if (auto* a = getComponent<Animator>()) a->setFloat("Speed", glm::length(move_));
    if (rb && !rb->isKinematic()) return;  // the physics step moves him
    if (dt <= 0) return;

    Transform& t = transform();
    glm::vec3 p = t.position();
    const GameObject& self = gameObject();
    // Out of whatever stands in him (a car parked on him, someone who walked
    // into him), along the ground only: the ground ray keeps his height.
    glm::vec3 push =
        Physics::capsulePenetration(body(p), [this](const Collider& c) { return ownPart(c); });
    push.y = 0.0f;
    if (glm::length(push) > 1e-4f) p = slide(p, push);
    if (glm::length(move_) > 0) {
        const glm::vec3 dir = glm::normalize(move_);
        p = slide(p, move_ * dt);
        face(dir, dt);
    }
    // The transform is not written until the end, so t.position() is still where the frame began.
    p = keepClear(t.position(), p);
    // Ground: stand on what is below, stepping up low edges; fall otherwise.
    RaycastHit ground;
    // The ray starts stepHeight above the feet and reaches at least 0.1 below them, further in a
    // fast fall: at fallSpeed_ 10 and dt 0.02 it reaches 0.25 below, more than the 0.208 he would
    // drop this frame under default gravity, so he does not pass through a floor.
    const float probe = stepHeight + std::max(0.1f, fallSpeed_ * dt + 0.05f);
    if (raycastIgnoring(self, p + glm::vec3(0, stepHeight, 0), {0, -1, 0}, probe, ground)) {
        p.y = ground.point.y;
        fallSpeed_ = 0.0f;
        grounded_ = true;
    } else {
        fallSpeed_ += gravity * dt;
        p.y -= fallSpeed_ * dt;
        grounded_ = false;
    }
    t.setPosition(p);
}

void ThirdPersonController::fixedUpdate() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb || rb->isKinematic()) return;
    glm::vec3 v = rb->velocity();
    // Only x and z are replaced; y keeps what gravity and contacts made of it.
    v.x = move_.x;
    v.z = move_.z;
    rb->setVelocity(v);
    RaycastHit ground;
    // Starts 0.1 above the origin, so ground up to 0.2 below it counts.
    grounded_ = raycastIgnoring(gameObject(), transform().position() + glm::vec3(0, 0.1f, 0),
                                {0, -1, 0}, 0.3f, ground);
    face(move_, engine().fixedDeltaTime());
}

}  // namespace ct
