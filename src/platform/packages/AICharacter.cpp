/*
 * Runs an enemy through one update per frame: look for the target, walk or turn towards it, then
 * shoot when it is near enough. Sight gates the rest, so an unseen target ends the update early.
 * Movement goes through a usable NavMeshAgent, or else by direct steps along the ground plane. The
 * death listener set in start() switches the character to its dead state, after which update()
 * does nothing but wait for a delayed ragdoll.
 */
#include "platform/packages/AICharacter.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {
// Kept as a function static, the hook is built on first use and can be set at any point of
// startup.
AICharacter::DeathHook& deathHook() {
    static AICharacter::DeathHook h;
    return h;
}
AICharacter::PauseTest& pauseTest() {
    static AICharacter::PauseTest p;
    return p;
}
}  // namespace

void AICharacter::reflect(TypeBuilder<AICharacter>& t) {
    t.field("target", &AICharacter::target);
    t.field("sightRange", &AICharacter::sightRange);
    t.field("fieldOfView", &AICharacter::fieldOfView);
    t.field("attackRange", &AICharacter::attackRange);
    t.field("stopDistance", &AICharacter::stopDistance);
    t.field("moveSpeed", &AICharacter::moveSpeed);
    t.field("turnSpeed", &AICharacter::turnSpeed);
    t.field("eyeHeight", &AICharacter::eyeHeight);
    t.field("targetHeight", &AICharacter::targetHeight);
    t.field("deathMode", &AICharacter::deathMode);
    t.field("ragdollDelay", &AICharacter::ragdollDelay);
    t.field("weapon", &AICharacter::weapon);
    t.method("canSeeTarget", &AICharacter::canSeeTarget);
    t.method("isDead", &AICharacter::isDead);
    t.method("isRagdoll", &AICharacter::isRagdoll);
}

void AICharacter::setDeathHook(DeathHook hook) { deathHook() = std::move(hook); }
void AICharacter::setPauseTest(PauseTest test) { pauseTest() = std::move(test); }

// With no pause test set, only a time scale of 0 pauses movement.
bool AICharacter::movementPaused() {
    if (engine().timeScale() == 0.0f) return true;
    auto& p = pauseTest();
    return p && p();
}

void AICharacter::start() {
    if (!target.get()) target = engine().findWithTag("Player");
    if (auto* h = getComponent<HealthController>()) {
        h->addDeathListener(*this, [this](HealthController&) { onDeath(); });
        hooked_ = true;
    } else {
        logError("AICharacter on '" + objectPath(&gameObject()) +
                 "' has no HealthController; it cannot die");
    }
}

// Reads sees_ as the previous frame left it, since update() assigns the result only after this
// returns.
bool AICharacter::look(GameObject& t) {
    const glm::vec3 eye = transform().position() + transform().up() * eyeHeight;
    const glm::vec3 aim = t.transform().position() + glm::vec3(0, targetHeight, 0);
    const glm::vec3 to = aim - eye;
    const float dist = glm::length(to);
    // An eye practically on the aim point counts as seeing; leaving here also keeps a zero length
    // out of the steps below.
    if (dist > sightRange || dist < 1e-4f) return dist < 1e-4f;
    glm::vec3 flat = to, fwd = transform().forward();
    flat.y = 0;
    fwd.y = 0;
    // The view cone is judged on the ground plane, so height differences do not count. A target
    // straight above or below has no flat direction and skips the test.
    if (glm::length(flat) > 1e-4f && glm::length(fwd) > 1e-4f) {
        const float cosang = glm::dot(glm::normalize(flat), glm::normalize(fwd));
        // Once it has seen the target it keeps track of it all round.
        if (!sees_ && cosang < std::cos(fieldOfView * 0.5f * math::kDeg2Rad)) return false;
    }
    RaycastHit hit;
    // The ray runs half a metre past the aim point; hitting nothing means the line is clear.
    if (!raycastIgnoring(gameObject(), eye, to, dist + 0.5f, hit)) return true;
    // Something else blocks the view only when it is more than 5 cm short of the aim point: at a
    // distance of 10, a hit at 9.9 blocks and one at 9.97 does not.
    return isUnder(hit.gameObject, t) || hit.distance >= dist - 0.05f;
}

void AICharacter::update() {
    if (dead_) {
        // A negative time means that no ragdoll is scheduled, so it is reset before the switch to
        // make it happen once.
        if (ragdollAt_ >= 0 && engine().time() >= ragdollAt_) {
            ragdollAt_ = -1.0;
            enableRagdoll();
        }
        return;
    }
    Animator* anim = getComponent<Animator>();
    GameObject* t = target.get();
    sees_ = t && look(*t);
    if (anim) anim->setBool("playerDetected", sees_);
    if (!sees_) {
        if (anim) anim->setFloat("Speed", 0.0f);
        return;
    }
    const glm::vec3 me = transform().position();
    glm::vec3 to = t->transform().position() - me;
    // From here on distances are horizontal; stopDistance and attackRange ignore a difference in
    // height.
    to.y = 0;
    const float dist = glm::length(to);
    const float dt = engine().deltaTime();
    float speed = 0.0f;
    auto* nav = getComponent<NavMeshAgent>();
    // An agent that is switched off or off the mesh is treated as absent, which selects the direct
    // walk below.
    if (nav && (!nav->isActiveAndEnabled() || !nav->isOnNavMesh())) nav = nullptr;
    if (nav) {
        // On the mesh the agent walks it round what stands in the way.
        if (movementPaused()) {
            nav->stop();
        } else {
            nav->resume();
            nav->speed = moveSpeed;
            nav->stoppingDistance = stopDistance;
            const glm::vec3 goal = t->transform().position();
            // A new path is asked for only when there is none or the target has moved over half a
            // metre from the last goal, which saves a search every frame.
            if (!nav->hasPath() || glm::distance(goal, nav->destination()) > 0.5f)
                nav->setDestination(goal);
            speed = glm::length(nav->velocity());
            // Within stopping distance the character is turned here to keep facing its target. The
            // lower bound protects the division by dist.
            if (dist <= stopDistance && dist > 1e-3f)
                transform().setRotation(math::rotateTowards(
                    transform().rotation(), math::lookRotation(to / dist), turnSpeed * dt));
        }
    } else if (!movementPaused() && dist > 1e-3f) {
        const glm::vec3 dir = to / dist;
        transform().setRotation(
            math::rotateTowards(transform().rotation(), math::lookRotation(dir), turnSpeed * dt));
        if (dist > stopDistance) {
            speed = moveSpeed;
            RaycastHit wall;
            const glm::vec3 chest = me + glm::vec3(0, 0.5f, 0);
            // The step is cut so it cannot pass the stopping ring: at 2.5 m/s and 0.02 s it would
            // be 0.05, but from 6.03 with a stop at 6 it is 0.03.
            const float step = std::min(moveSpeed * dt, dist - stopDistance);
            // The probe looks 0.3 beyond the step to stop short of walls. The target's own
            // colliders do not count as a wall.
            if (!raycastIgnoring(gameObject(), chest, dir, step + 0.3f, wall) ||
                isUnder(wall.gameObject, *t))
                transform().setPosition(me + dir * step);
            else
                speed = 0.0f;
        }
    }
    if (anim) {
        anim->setFloat("Speed", speed);
        anim->setBool("isClose", dist <= stopDistance);
    }
    // With the default ranges it opens fire at 12 while still walking up to 6. A pause holds fire
    // too.
    if (ShooterWeapon* w = weapon.get(); w && dist <= attackRange && !movementPaused()) {
        const glm::vec3 eye = me + transform().up() * eyeHeight;
        const glm::vec3 aim = t->transform().position() + glm::vec3(0, targetHeight, 0);
        w->shoot(eye, aim - eye, &gameObject());
    }
}

void AICharacter::onDeath() {
    if (dead_) return;
    // Set before the hook runs, so a death reported again from inside it returns at once.
    dead_ = true;
    // The game's hook sees the death once, before the package's own death step.
    if (auto& hook = deathHook()) engine().guard(this, "death hook", [&] { hook(*this); });
    // The hook may have destroyed this character; its components must not be touched then.
    if (!alive()) return;
    if (auto* a = getComponent<Animator>()) a->setBool("isDead", true);
    if (auto* nav = getComponent<NavMeshAgent>(); nav && nav->isActiveAndEnabled()) {
        nav->stop();
        nav->resetPath();
    }
    switch (deathModeValue()) {
        case DeathMode::Animation:
            break;
        case DeathMode::AnimationThenRagdoll:
            // Only the time is noted here; update() makes the switch. A death at 10 s with a delay
            // of 1.5 goes limp at the first update from 11.5 s on.
            ragdollAt_ = engine().time() + ragdollDelay;
            break;
        case DeathMode::Ragdoll:
            enableRagdoll();
            break;
    }
}

void AICharacter::enableRagdoll() {
    ragdoll_ = true;
    // The body parts take over from the animation.
    if (auto* a = getComponent<Animator>()) a->setEnabled(false);
    // Hands the body parts to the physics simulation, including those on inactive children.
    for (Rigidbody* rb : gameObject().getComponentsInChildren<Rigidbody>(true)) {
        rb->setKinematic(false);
        rb->setUseGravity(true);
    }
}

}  // namespace ct
