#include "frontend/BgSoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace ct {

Ref<BgSoundController> BgSoundController::instance;

void BgSoundController::reflect(TypeBuilder<BgSoundController>&) {}

void BgSoundController::awake() {
    if (BgSoundController* kept = instance.get(); kept && &kept->gameObject() != &gameObject()) {
        // The copy carries this scene's music volume: the kept music takes it, so the
        // gameplay scene's quieter 0.3 does not follow the player back to the menus.
        auto* keptSource = kept->gameObject().getComponent<AudioSource>();
        // Silenced first: its source may start before the end-of-frame removal.
        for (auto& c : gameObject().components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get())) {
                if (keptSource) keptSource->setVolume(source->volume);
                source->setMute(true);
            }
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

}  // namespace ct
