#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ParticleSystem.h"

namespace ct {

// Space shows a projectile; it goes again once its particles have played out.
class PlayAnimOnKeyUp : public Component {
public:
    Ref<GameObject> mainProjectile;
    Ref<ParticleSystem> mainParticleSystem;

    static void reflect(TypeBuilder<PlayAnimOnKeyUp>& t);
    void update() override;
};

}  // namespace ct
