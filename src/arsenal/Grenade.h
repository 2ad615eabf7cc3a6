#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A thrown grenade: its fuse burns down in game time, then it goes off once,
// leaving its explosion effect behind for 2 s, pushing the bodies around it
// and wounding the officers it catches, who turn on the hero.
class Grenade : public Component {
public:
    float delayTime = 3.0f;
    Prefab explosionEffect;
    float blastRadius = 5.0f;
    float blastForce = 700.0f;
    float countdown = 0.0f;
    bool hasExploded = false;

    static void reflect(TypeBuilder<Grenade>& t);

    void awake() override;
    void update() override;
    void explode();

private:
    void wound(GameObject& officer);
};

}  // namespace ct
