/*
 * Holds the settings of a sound emitter and hands its plays and stops to the AudioSystem, which
 * owns the voices. voice_ is the id of the last sound begun by play(), 0 for none; it can outlast
 * the sound, so isPlaying() asks the system. A delayed play is a flag and a due time kept here,
 * and the system polls them after schedule().
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace ct {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
    t.method("playDelayed", &AudioSource::playDelayed);
    t.method("isPlaying", &AudioSource::isPlaying);
}

void AudioSource::onEnable() {
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
    stop();
    delayed_ = false;
}

void AudioSource::play() {
    // A direct play replaces a pending delayed one, which would otherwise restart the sound when
    // it came due.
    delayed_ = false;
    playNow();
}

void AudioSource::playNow() {
    if (!isActiveAndEnabled()) {
        logDebug("AudioSource on '" + objectPath(&gameObject()) +
                 "' is disabled and does not play");
        return;
    }
    if (clip.empty()) {
        logError("AudioSource on '" + objectPath(&gameObject()) + "' has no clip to play");
        return;
    }
    AudioSystem& sys = AudioSystem::of(engine());
    // Play restarts the source's sound, as a click or a shot should.
    if (voice_) sys.stop(voice_, false);
    // The voice stopped above leaves no Stop event, so a restart appears in the record only as
    // another Play.
    voice_ = sys.start(this, clip, volume, pitch, loop, AudioSystem::Event::Kind::Play);
}

void AudioSource::playDelayed(float seconds) {
    if (seconds <= 0) {
        play();
        return;
    }
    delayed_ = true;
    // This is the clock beginFrame() compares against, so the delay runs on while the game is
    // paused.
    delayUntil_ = engine().unscaledTime() + seconds;
    AudioSystem::of(engine()).schedule(*this);
}

void AudioSource::startDelayed() {
    if (!delayed_) return;
    delayed_ = false;
    playNow();
}

// The voice id is not kept, which is why isPlaying() does not report a one-shot.
void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) {
        logDebug("AudioSource on '" + objectPath(&gameObject()) +
                 "' is disabled and does not play");
        return;
    }
    // A one-shot overlaps whatever the source plays and is not stopped by stop().
    AudioSystem::of(engine()).start(this, clipName, volume * volumeScale, pitch, false,
                                    AudioSystem::Event::Kind::OneShot);
}

void AudioSource::stop() {
    delayed_ = false;
    if (!voice_) return;
    // Without an engine there is no system to tell, and the id is simply dropped.
    if (Engine::exists()) AudioSystem::of(engine()).stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ && Engine::exists() && AudioSystem::of(engine()).playing(voice_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (voice_) AudioSystem::of(engine()).setVolume(voice_, effectiveVolume());
}

void AudioSource::setMute(bool on) {
    // The volume field is left alone, so unmuting returns to the earlier level.
    mute = on;
    if (voice_) AudioSystem::of(engine()).setVolume(voice_, effectiveVolume());
}

// The position goes into the recorded event only, since the backend's play() takes none.
void AudioSource::playClipAtPoint(const std::string& clipName, const glm::vec3& position,
                                  float volume) {
    AudioSystem::of(engine()).start(nullptr, clipName, volume, 1.0f, false,
                                    AudioSystem::Event::Kind::AtPoint, position);
}

}  // namespace ct
