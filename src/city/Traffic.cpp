#include "city/Traffic.h"

#include <cmath>

#include "cameras/MyLookAt.h"
#include "city/TrafficMotion.h"
#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

void Traffic::reflect(TypeBuilder<Traffic>& t) {
    t.field("gpm", &Traffic::gpm)
        .field("isStopped", &Traffic::isStopped)
        .field("isLevelCar", &Traffic::isLevelCar)
        .field("isHelpCar", &Traffic::isHelpCar)
        .field("otherObj", &Traffic::otherObj)
        .field("enterCheck", &Traffic::enterCheck)
        .field("pushesAside", &Traffic::pushesAside)
        .method("enterCar", &Traffic::enterCar)
        .method("resumeMove", &Traffic::resumeMove);
}

void Traffic::start() {
    if (!isLevelCar) return;
    if (gpm->arrow.empty()) throw MissingReference("GamePlayManager", "arrow[0]");
    GameObject& arrow = *gpm->arrow[0];
    auto* look = arrow.getComponent<MyLookAt>();
    if (!look) throw MissingReference("GamePlayManager", "arrow[0].MyLookAt");
    look->pointAt(gameObject());
}

void Traffic::stopCar(GameObject& cause) {
    traffic::halt(gameObject(), traffic::follower(*this));
    otherObj = &cause;
    isStopped = true;
}

void Traffic::resumeCar() {
    traffic::release(gameObject(), traffic::follower(*this));
    isStopped = false;
}

void Traffic::onTriggerEnter(Collider& other) {
    if (!gameObject().compareTag(tags::Traffic)) return;
    GameObject& o = other.gameObject();
    if (o.compareTag(tags::Player)) {
        stopCar(o);
        gpm->enterCarBtn->setActive(true);
        auto* rb = getComponent<Rigidbody>();
        if (!rb) throw MissingReference("Traffic", "Rigidbody");
        rb->setKinematic(true);
        return;  // the player is not a traffic car
    }
    // A moving car coming into the volume changes nothing; a halted one halts
    // this one too, unless it halted for this one.
    if (o.compareTag(tags::Traffic) && traffic::stoppedState(o).value_or(false) &&
        !traffic::haltedFor(o, gameObject()))
        stopCar(o);
}

void Traffic::onTriggerStay(Collider& other) {
    if (gameObject().compareTag(tags::Player)) pushAside(other.attachedRigidbody(), true);
    if (!gameObject().compareTag(tags::Traffic)) return;
    gap_.notice(traffic::carObject(*this), other);
    if (!other.gameObject().compareTag(tags::Player)) return;
    player_.saw(other, *gpm);
    // Asked on every step the player stays, so a press while he is here is honoured.
    if (GC::enterCarCheck && !enterCheck) {
        invoke("enterCar", 1.0f);
        enterCheck = true;
    }
}

void Traffic::fixedUpdate() {
    player_.step();
    if (!gameObject().compareTag(tags::Traffic)) return;
    // The objective sends him to the level's car on foot, and on its loop it
    // drives away faster than he runs: it stays where it was switched on.
    if (isLevelCar && !parked_) {
        traffic::halt(gameObject(), traffic::follower(*this));
        isStopped = true;
        parked_ = true;
    }
    gap_.step(traffic::carObject(*this), traffic::follower(*this), isStopped);
}

void Traffic::onTriggerExit(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(tags::Player)) {
        // The player replaces any earlier cause, so resumeMove judges by him when the delay ends.
        // The tag of this car is not tested here; resumeMove does that, after the delay.
        otherObj = &o;
        gpm->enterCarBtn->setActive(false);
        // A help car stays halted when the player walks away; a moving traffic car that leaves the
        // volume can still schedule its release.
        if (!isHelpCar) invoke("resumeMove", 5.0f);
    }
    // An object without a traffic script counts as halted and schedules nothing.
    if (o.compareTag(tags::Traffic) && !traffic::stoppedState(o).value_or(true)) {
        otherObj = &o;
        invoke("resumeMove", 3.0f);
    }
}

void Traffic::onCollisionEnter(Collision& c) {
    if (!gameObject().compareTag(tags::Player) || !c.gameObject) return;
    pushAside(c.rigidbody, false);
    GameObject& o = *c.gameObject;
    if (!o.compareTag(tags::Human)) return;
    auto* walker = o.getComponent<DestroyGameObject>();
    if (!walker) throw MissingReference(o.path(), "DestroyGameObject");
    walker->isDead = true;
    walker->die();
}

void Traffic::onCollisionStay(Collision& c) {
    if (gameObject().compareTag(tags::Player)) pushAside(c.rigidbody, false);
}

void Traffic::pushAside(Rigidbody* body, bool onlyInPath) {
    if (!pushesAside || !body || !body->isKinematic()) return;
    GameObject& man = body->gameObject();
    if (!man.compareTag(tags::Enemy)) return;
    const Transform& car = traffic::carObject(*this).transform();
    glm::vec3 right = car.right(), ahead = car.forward();
    right.y = ahead.y = 0.0f;
    if (glm::length(right) < 1e-3f || glm::length(ahead) < 1e-3f) return;
    right = glm::normalize(right);
    ahead = glm::normalize(ahead);
    const glm::vec3 at = man.transform().position();
    const float across = glm::dot(at - car.position(), right);
    // Clear of the body and its mirrors, on his own side (the right when dead ahead).
    constexpr float kClear = 1.9f;
    if (onlyInPath) {
        // Met in the car's volume, before the bumper does: only a man the car
        // is rolling towards, in its width.
        const auto* rb = getComponent<Rigidbody>();
        const float rolling = rb ? glm::dot(rb->velocity(), ahead) : 0.0f;
        const float along = glm::dot(at - car.position(), ahead);
        if (std::abs(rolling) < 1.0f || along * rolling <= 0.0f || std::abs(across) >= kClear)
            return;
    }
    const glm::vec3 to = at + right * ((across < 0.0f ? -kClear : kClear) - across);
    auto* agent = man.getComponent<NavMeshAgent>();
    if (!agent || !agent->warp(to)) man.transform().setPosition(to);
}

bool Traffic::offersRide() const {
    return player_.held() && gameObject().compareTag(tags::Traffic);
}

// Unlike HijackTraffic, this switches no cameras or controls: it names the car in activeCar and
// clears the request and the claim.
void Traffic::enterCar() {
    gpm->activeCar = &traffic::carObject(*this);
    enterCheck = false;
    GC::enterCarCheck = false;
}

void Traffic::resumeMove() {
    if (!gameObject().compareTag(tags::Traffic) || isLevelCar) return;
    GameObject* o = otherObj.get();
    if (!o) return;  // whatever it reacted to is gone
    if (o->compareTag(tags::Player)) resumeCar();
    if (o->compareTag(tags::Traffic) && !traffic::stoppedState(*o).value_or(true)) resumeCar();
}

}  // namespace ct
