#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// A garbage truck on an errand: it lifts a can on its hooks and empties it,
// the screen fades and play comes back; the civilian who came out walks home
// and goes; bumping an officer on foot costs time on the mission clock.
// Scene events start the lift and the walk back; the rest are delayed calls.
class GarbageTruck : public Component {
public:
    Ref<GamePlayManager> gpm;
    Ref<GameObject> civilian;
    Ref<GameObject> trashCan;
    Ref<GameObject> hooks;
    Ref<GameObject> garbage;
    Ref<GameObject> nextDestination;

    static void reflect(TypeBuilder<GarbageTruck>& t);

    void onCollisionEnter(Collision& c) override;

    void pickUpGarbage();
    void dropGarbage();
    void startFade();
    void returnToGame();
    void CivilianReturn();
    void CivilianReturn2();
    void CivilianReturn3();
    void Complete();
    void Fail();

private:
    class Animator& truckAnimator() const;
    // The civilian's path walker (its script lies beyond this folder).
    class PathWalker& walker() const;
};

}  // namespace ct
