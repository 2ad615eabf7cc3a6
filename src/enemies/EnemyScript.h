#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;
class SplineFollower;

// A scripted runner: a mission character on a spline path that starts
// running when the run-wide alert is raised, once, and whose death counts as
// an enemy kill. The scene calls Death().
class EnemyScript : public Component {
public:
    bool alertCheck = false;
    bool isDead = false;

    static void reflect(TypeBuilder<EnemyScript>& t);

    void update() override;
    void startRunning();
    void Death();

private:
    Animator& animator() const;
    SplineFollower& follower() const;
};

}  // namespace ct
