#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The background music object: the first one of a run survives every scene
// load; copies met when a scene loads again remove themselves as they wake.
class BgSoundController : public Component {
public:
    static void reflect(TypeBuilder<BgSoundController>& t);

    // The surviving music object, or null before the first one woke.
    static BgSoundController* Instance() { return instance.get(); }

    void awake() override;

    // Forgets the surviving object, for tests and tools that run several
    // games in one process; the game itself never calls it.
    static void restoreProgramStart() { instance = nullptr; }

private:
    static Ref<BgSoundController> instance;
};

}  // namespace ct
