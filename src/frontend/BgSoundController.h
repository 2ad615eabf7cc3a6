#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The background music object: the first one of a run survives every scene
// load; copies met when a scene loads again remove themselves as they wake.
class BgSoundController : public Component {
public:
    static void reflect(TypeBuilder<BgSoundController>& t);

    // The running engine's surviving music object, or null before the first one woke.
    static BgSoundController* Instance();

    void awake() override;
};

}  // namespace ct
