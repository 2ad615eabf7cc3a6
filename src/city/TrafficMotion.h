#pragma once
#include <optional>

#include "platform/core/Component.h"

namespace ct {

class CarController;
class Collider;
class GamePlayManager;
class SplineFollower;

// What Traffic and HijackTraffic share: finding the car's parts from the
// script, halting and releasing the car, and reading another car's state.
namespace traffic {

// The collider is the hero's own, on foot (not the car he drives, which
// carries his tag).
bool isHero(const Collider& other, const GamePlayManager& gpm);

// Whether the hero on foot stood in a car's volume at the last physics step:
// told by the car's trigger stay, moved on once per step.
class PlayerLatch {
public:
    void saw(const Collider& other, const GamePlayManager& gpm);
    void step() {
        held_ = seen_;
        seen_ = false;
    }
    bool held() const { return held_; }

private:
    bool seen_ = false, held_ = false;
};

// The path follower on the script's object, else on its nearest parent that
// has one; a car without one is a scene fault named after the script.
SplineFollower& follower(const Component& script);
// The car controller found the same way, or null.
CarController* controller(const Component& script);
// The car itself: the object that carries the car controller, else the
// script's own object.
GameObject& carObject(const Component& script);

// Holds the car on its path until resumed and stills its turning parts.
void halt(GameObject& car, SplineFollower& f);
// Lets it drive on and turns its parts again.
void release(GameObject& car, SplineFollower& f);

// Whether another traffic car has halted itself; empty when the object
// carries neither traffic script.
std::optional<bool> stoppedState(const GameObject& other);
// Another traffic car that has halted for `car` (or a part of it): two that
// each halted for the other would wait for good, so `car` does not halt
// for this one.
bool haltedFor(const GameObject& other, const GameObject& car);

}  // namespace traffic
}  // namespace ct
