#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// The heart on the HUD: pulses faster as the hero's health drops.
class HeartBeat : public Component {
public:
    Ref<GamePlayManager> gpm;
    float speed = 2.0f;

    static void reflect(TypeBuilder<HeartBeat>& t);

    void update() override;
    // The pulse rate for a health value; at 20 or below the rate stays `current`.
    static float rateFor(float health, float current);
};

}  // namespace ct
