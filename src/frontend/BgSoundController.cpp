#include "frontend/BgSoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace ct {

Ref<BgSoundController> BgSoundController::instance;

void BgSoundController::reflect(TypeBuilder<BgSoundController>&) {}

void BgSoundController::awake() {
    if (BgSoundController* kept = instance.get(); kept && &kept->gameObject() != &gameObject()) {
        // Silenced first: its source may start before the end-of-frame removal.
        for (auto& c : gameObject().components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get())) source->setMute(true);
        engine().destroy(&gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

}  // namespace ct
