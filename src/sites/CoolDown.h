#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "sites/RadialCountdown.h"

namespace ct {

class GamePlayManager;

// A cool-down garage: the hero (or the car he drives) parks inside, the door
// closes behind him, the countdown ring fills, and the wanted level is
// cleared before the door opens again. Works once per scene.
class CoolDown : public Component {
public:
    Ref<GamePlayManager> gpm;
    Ref<GameObject> doorAnim;  // its Animator has the bool "closeDoor"
    Ref<GameObject> doorCam;   // shown while the door is closed
    bool oneTimeCheck = false;
    bool radialBarCheck = false;

    static void reflect(TypeBuilder<CoolDown>& t);

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    // Reached by delayed calls by name.
    void startCoolDown();
    void openDoor();

private:
    void setDoorClosed(bool closed);
    OncePerStep counted_;
};

}  // namespace ct
