#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipInfo.h"
#include "platform/core/Engine.h"

namespace ct {

class AudioSource;

// Plays sounds of audio sources. Every start and stop is recorded, so
// headless runs and tests can see what would have been heard; sound comes
// out only when a backend is set (the window build). Audio runs on unscaled
// time: a paused game does not freeze a sound that is already playing.
class AudioSystem : public System {
public:
    struct Event {
        enum class Kind { Play, OneShot, AtPoint, Stop };
        Kind kind = Kind::Play;
        double time = 0.0;  // unscaled seconds
        std::string clip;
        std::string source;  // object path; empty for a sound played at a point
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool muted = false;
        bool found = true;  // the clip's file exists
        glm::vec3 position{0.0f};
    };

    // The engine's audio system, added on first use.
    static AudioSystem& of(Engine& e);
    // Only for code that may run when no engine exists.
    static AudioSystem* find();

    // The player's two volume controls: music (sources on objects tagged
    // "Music") and every other sound. Each voice reaches the backend at its
    // own volume times its group's, at once for voices already playing.
    enum class Group { Music, Effects };
    void setGroupVolume(Group group, float volume);
    float groupVolume(Group group) const { return group == Group::Music ? music_ : effects_; }

    void setBackend(std::unique_ptr<AudioBackend> backend);
    bool hasBackend() const { return backend_ != nullptr; }
    void setSoundsDir(std::string dir);
    const std::string& soundsDir() const { return soundsDir_; }

    // Looks a clip up by name under the sounds folder ("click" finds click.wav
    // or click.ogg); a missing one is reported once.
    const AudioClipInfo& clip(const std::string& name);

    // ---- voices (used by AudioSource) -----------------------------------
    int start(AudioSource* source, const std::string& clip, float volume, float pitch, bool loop,
              Event::Kind kind, const glm::vec3& position = glm::vec3(0.0f));
    void stop(int voice, bool record = true);
    bool playing(int voice) const;
    void setVolume(int voice, float volume);
    void schedule(AudioSource& source);

    // ---- the record -----------------------------------------------------
    const std::vector<Event>& events() const { return events_; }
    std::vector<Event> since(size_t& cursor) const;
    int countPlays(const std::string& clip) const;
    void clearEvents() { events_.clear(); }

    void beginFrame() override;

private:
    struct Voice {
        Ref<AudioSource> source;
        bool sourced = false;
        std::string clip;
        double end = 0.0;  // unscaled time the sound is over; loops never end
        bool loop = false;
        int backendVoice = -1;
        float volume = 1.0f;
        bool music = false;
    };
    double now() const;
    float gain(const Voice& v) const { return v.volume * (v.music ? music_ : effects_); }

    std::unique_ptr<AudioBackend> backend_;
    std::string soundsDir_;
    std::map<std::string, AudioClipInfo> clips_;
    std::map<int, Voice> voices_;
    std::vector<Ref<AudioSource>> delayed_;
    std::vector<Event> events_;
    int nextVoice_ = 1;
    float music_ = 1.0f, effects_ = 1.0f;
};

}  // namespace ct
