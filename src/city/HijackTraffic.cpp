/*
 * Drives a traffic car's reactions to what enters and leaves its trigger, and hands the car to the
 * player on request. Entering objects halt it, and leaving ones schedule a delayed resume that
 * checks again before releasing it. The handlers share otherObj, the object last reacted to, and
 * most of them do nothing unless the car object carries the Traffic tag.
 */
#include "city/HijackTraffic.h"

#include "city/TrafficMotion.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Collider.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

void HijackTraffic::reflect(TypeBuilder<HijackTraffic>& t) {
    t.field("gpm", &HijackTraffic::gpm)
        .field("isStopped", &HijackTraffic::isStopped)
        .field("otherObj", &HijackTraffic::otherObj)
        .field("enterCheck", &HijackTraffic::enterCheck)
        .method("enterCar", &HijackTraffic::enterCar)
        .method("resumeMove", &HijackTraffic::resumeMove);
}

bool HijackTraffic::isTraffic() const {
    return traffic::carObject(*this).compareTag(tags::Traffic);
}

void HijackTraffic::stopCar(GameObject& cause) {
    traffic::halt(traffic::carObject(*this), traffic::follower(*this));
    otherObj = &cause;
    isStopped = true;
}

void HijackTraffic::resumeCar() {
    traffic::release(traffic::carObject(*this), traffic::follower(*this));
    isStopped = false;
}

void HijackTraffic::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    logDebug("OnTriggerEnter Other: " + o.tag());
    if (!isTraffic()) return;
    if (o.compareTag(tags::Player)) {
        // Unlike Traffic, the body is left as it is.
        stopCar(o);
        gpm->enterCarBtn->setActive(true);
        return;
    }
    // A car whose stopped state is unknown is no reason to halt. Nor is one already halted for
    // this car, since the two would then wait for each other.
    if (o.compareTag(tags::Traffic) && traffic::stoppedState(o).value_or(false) &&
        !traffic::haltedFor(o, traffic::carObject(*this)))
        stopCar(o);
}

void HijackTraffic::onTriggerStay(Collider& other) {
    if (!isTraffic()) return;
    gap_.notice(traffic::carObject(*this), other);
    player_.saw(other, *gpm);
    // Only for the hero standing by it: a request made anywhere else is not
    // this car's, whatever else its volume holds. enterCheck is never
    // cleared, so this happens once.
    if (GC::enterCarCheck && !enterCheck && traffic::isHero(other, *gpm)) {
        invoke("enterCar", 1.0f);
        enterCheck = true;
    }
}

void HijackTraffic::fixedUpdate() {
    // Stepped before the tag check, so the record of the player advances whatever the car's tag
    // is.
    player_.step();
    if (!isTraffic()) return;
    gap_.step(traffic::carObject(*this), traffic::follower(*this), isStopped);
}

bool HijackTraffic::offersRide() const { return player_.held() && !enterCheck && isTraffic(); }

void HijackTraffic::onTriggerExit(Collider& other) {
    GameObject& o = other.gameObject();
    logDebug("OnTriggerExit Other: " + o.tag());
    if (o.compareTag(tags::Player)) {
        // resumeMove reads otherObj only when it runs, so if something else is recorded during the
        // delay, that object decides.
        otherObj = &o;
        gpm->enterCarBtn->setActive(false);
        invoke("resumeMove", 5.0f);
    }
    // Here an unknown stopped state counts as stopped, so only a car known to be moving schedules
    // a resume.
    if (o.compareTag(tags::Traffic) && !traffic::stoppedState(o).value_or(true)) {
        otherObj = &o;
        invoke("resumeMove", 3.0f);
    }
}

// Looks up the controller and the camera before switching anything, so a missing one throws with
// the player still in control on foot.
void HijackTraffic::enterCar() {
    GameObject& car = traffic::carObject(*this);
    SplineFollower& path = traffic::follower(*this);
    CarController* drive = traffic::controller(*this);
    if (!drive) throw MissingReference("HijackTraffic", "CarController");
    auto* cam = gpm->carCam->getComponent<CarCamera>();
    if (!cam) throw MissingReference("GamePlayManager", "carCam.CarCamera");

    path.setEnabled(false);
    drive->canControl = true;
    gpm->mainCam->setActive(false);
    gpm->player->setActive(false);
    gpm->playerControls->setActive(false);
    // The hidden player becomes a child of this object and so travels with the car.
    gpm->player->setParent(&gameObject());
    gpm->carCam->setActive(true);
    gpm->carControls->setActive(true);
    cam->setTarget(&car);
    gpm->enterCarBtn->setActive(false);
    gpm->exitCarBtn->setActive(true);
    gpm->activeCar = &car;
    // The request is used up here, so it does not carry over to another car.
    GC::enterCarCheck = false;
}

// Conditions are tested afresh because they may have changed during the delay: a car that has
// stopped again keeps this one waiting, while a player who left releases it without a further
// test.
void HijackTraffic::resumeMove() {
    if (!isTraffic()) return;
    GameObject* o = otherObj.get();
    if (!o) return;  // whatever it reacted to is gone
    if (o->compareTag(tags::Player)) resumeCar();
    if (o->compareTag(tags::Traffic) && !traffic::stoppedState(*o).value_or(true)) resumeCar();
}

}  // namespace ct
