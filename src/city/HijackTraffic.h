#pragma once
#include "city/TrafficGap.h"
#include "city/TrafficMotion.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// A traffic car that makes the switch into itself when it claims the
// player's take-over request. It may sit on the car or on a child of it;
// the car's parts are found on its own object first, then on its parents.
// It claims a take-over only once in its life.
class HijackTraffic : public Component {
public:
    Ref<GamePlayManager> gpm;
    bool isStopped = false;
    Ref<GameObject> otherObj;
    bool enterCheck = false;

    static void reflect(TypeBuilder<HijackTraffic>& t);

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void fixedUpdate() override;
    void onTriggerExit(Collider& other) override;

    void enterCar();
    void resumeMove();

    // The player stands in the volume of this car, which is traffic and has
    // not been taken yet: the enter button takes him into it.
    bool offersRide() const;

private:
    bool isTraffic() const;
    void stopCar(GameObject& cause);
    void resumeCar();
    TrafficGap gap_;
    traffic::PlayerLatch player_;
};

}  // namespace ct
