#pragma once
#include "city/TrafficGap.h"
#include "city/TrafficMotion.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;
class Rigidbody;

// An ordinary traffic car on its path: halts for the player and for halted
// cars, drives on after a delay, answers the player's request to take it
// over, and, while he drives it, runs walkers over. It may also be the
// mission's car, at which the direction arrow points: that one waits where
// it was switched on until he takes it.
//
// The car's tag is its mode: "Traffic" while it is traffic, "Player" while
// the player drives it.
class Traffic : public Component {
public:
    Ref<GamePlayManager> gpm;
    bool isStopped = false;
    bool isLevelCar = false;
    bool isHelpCar = false;
    Ref<GameObject> otherObj;
    bool enterCheck = false;
    // Armed men in the way are pushed aside while the player drives it; off
    // for a job in which bumping them is what counts (the free roam's truck).
    bool pushesAside = true;

    static void reflect(TypeBuilder<Traffic>& t);

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void fixedUpdate() override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(Collision& c) override;
    void onCollisionStay(Collision& c) override;

    void enterCar();
    void resumeMove();

    // The player stands in the volume of this car, which is traffic: the
    // enter button takes him into it.
    bool offersRide() const;

private:
    void stopCar(GameObject& cause);
    // An armed man in the way of the car the player drives is pushed to the
    // side he stands on: his body is one the car cannot move, and it would
    // stop the car dead each time he stepped in front of it again. `body` is
    // his; `onlyInPath` spares those beside the car or behind its travel.
    void pushAside(Rigidbody* body, bool onlyInPath);
    void resumeCar();
    TrafficGap gap_;
    traffic::PlayerLatch player_;
    bool parked_ = false;
};

}  // namespace ct
