#include "frontend/BgSoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"

namespace ct {

namespace {
// Kept by the engine: the music object survives its scene loads, not the engine.
Ref<BgSoundController>& kept() { return EngineLocal<Ref<BgSoundController>>::of(engine()); }
}  // namespace

BgSoundController* BgSoundController::Instance() { return kept().get(); }

void BgSoundController::reflect(TypeBuilder<BgSoundController>&) {}

void BgSoundController::awake() {
    if (BgSoundController* first = Instance(); first && &first->gameObject() != &gameObject()) {
        // The copy carries this scene's music volume: the kept music takes it, so the
        // gameplay scene's quieter 0.3 does not follow the player back to the menus.
        auto* keptSource = first->gameObject().getComponent<AudioSource>();
        // Silenced first: its source may start before the end-of-frame removal.
        for (auto& c : gameObject().components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get())) {
                if (keptSource) keptSource->setVolume(source->volume);
                source->setMute(true);
            }
        engine().destroy(&gameObject());
        return;
    }
    kept() = this;
    engine().dontDestroyOnLoad(gameObject());
}

}  // namespace ct
