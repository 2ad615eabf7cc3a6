#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Tag.h"
#include "sites/RadialCountdown.h"

namespace ct {

class GamePlayManager;

// A mission site whose object's tag decides what it does when the hero (or
// the car he drives) enters, stays in, leaves or touches it: advance the
// mission, complete or fail the level, pay cash, open the shop question,
// start a garage cool-down, or count a blow on a boss.
class DestinationPoint : public Component {
public:
    Ref<GamePlayManager> gpm;
    // "roller": the point to switch on next; "cooldown": the garage door.
    Ref<GameObject> nextDestination;
    // "cooldown": shown while the door is closed.
    Ref<GameObject> objHide;
    bool oneTimeCheck = false;
    bool completeTimeCheck = false;
    bool radialBarCheck = false;
    float countdown = 1.0f;

    static void reflect(TypeBuilder<DestinationPoint>& t);

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(Collision& c) override;
    void onCollisionStay(Collision& c) override;

    // Reached by delayed calls by name, so they keep these names.
    void startFade();
    void showStore();
    void startCoolDown();
    void openDoor();
    void level3DumpTruck();
    void Complete();
    void Fail();

private:
    bool tagged(Tag tag) const;
    // A meeting point reached: the story's next step, and the point goes.
    void arrive();
    // One physics step of the shared radial countdown; `done` runs when it fills.
    void radialStep(const std::function<void()>& done);
    void setDoorClosed(bool closed);
    OncePerStep stayCounted_;  // the countdown's stays
};

}  // namespace ct
