/*
 * Lets a traffic script work from the car itself or from a child of it, by searching upwards for
 * the car's parts. Halting and releasing keep the path follower and the turning parts in step, and
 * the last two functions read another car's state through whichever traffic script it carries.
 */
#include "city/TrafficMotion.h"

#include "city/HijackTraffic.h"
#include "city/Traffic.h"
#include "mission/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarController.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Collider.h"

namespace ct::traffic {

namespace {
template <class T>
T* upwards(const Component& script) {
    for (GameObject* o = &script.gameObject(); o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

void setMovers(GameObject& car, bool on) {
    for (AutoMover* m : car.getComponentsInChildren<AutoMover>(true)) m->setEnabled(on);
}
}  // namespace

bool isHero(const Collider& other, const GamePlayManager& gpm) {
    const GameObject* hero = gpm.player.get();
    return hero && isUnder(&other.gameObject(), *hero);
}

void PlayerLatch::saw(const Collider& other, const GamePlayManager& gpm) {
    // Only ever sets the flag, so another collider seen later in the same step cannot undo the
    // hero's; `step` clears it.
    if (isHero(other, gpm)) seen_ = true;
}

SplineFollower& follower(const Component& script) {
    if (SplineFollower* f = upwards<SplineFollower>(script)) return *f;
    throw MissingReference(script.typeName(), "SplineFollower");
}

CarController* controller(const Component& script) { return upwards<CarController>(script); }

GameObject& carObject(const Component& script) {
    if (CarController* c = controller(script)) return c->gameObject();
    return script.gameObject();
}

void halt(GameObject& car, SplineFollower& f) {
    f.pause(0.0f);
    setMovers(car, false);
}

// Switches on every AutoMover found on the car, even one that was off before the halt.
void release(GameObject& car, SplineFollower& f) {
    f.resume();
    setMovers(car, true);
}

// Empty is kept apart from false so that callers choose the default: Traffic takes it as not
// stopped on entry and as stopped on exit, and so reacts to neither.
std::optional<bool> stoppedState(const GameObject& other) {
    if (auto* t = other.getComponent<Traffic>()) return t->isStopped;
    if (auto* h = other.getComponentInChildren<HijackTraffic>(true)) return h->isStopped;
    return std::nullopt;
}

// `otherObj` keeps its value after a car resumes, so it counts only while `isStopped` is set. If A
// halted for B, B asks about A, gets true and does not halt for it.
bool haltedFor(const GameObject& other, const GameObject& car) {
    const GameObject* cause = nullptr;
    if (auto* t = other.getComponent<Traffic>())
        cause = t->isStopped ? t->otherObj.get() : nullptr;
    else if (auto* h = other.getComponentInChildren<HijackTraffic>(true))
        cause = h->isStopped ? h->otherObj.get() : nullptr;
    return cause && isUnder(cause, car);
}

}  // namespace ct::traffic
