#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animation;
class CarController;
class GamePlayManager;
class Rigidbody;

// The rideable animal's looks on top of the car its parent is driven as:
// walk, run and idle clips from the throttle, the top speed for walking and
// running, the body held fast while idle, and the run, ram and howl buttons.
class AnimationLoader : public Component {
public:
    Ref<GameObject> goat;
    bool updateCheck = true;
    Ref<GameObject> runbutton;
    bool isAttacking = false;
    bool ishowling = false;
    Ref<GamePlayManager> gpm;

    static void reflect(TypeBuilder<AnimationLoader>& t);

    void update() override;
    void run();
    void idle();
    void attacking();
    void notAttacking();
    void Howl();
    void notHowl();
    void restore();
    void levelcomplete();

private:
    Animation& clips() const;
    CarController& car() const;
    Rigidbody& body() const;
    float throttle() const;
};

}  // namespace ct
