#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace ct {

// Sound out of the speakers through SDL2_mixer. Each clip file is decoded
// once and kept; a voice is a mixer channel plus the chunk it started, so a
// stale voice never stops the sound that reused its channel. Pitch is not
// supported by the mixer and is ignored.
class MixerBackend : public AudioBackend {
public:
    // Null (with the reason in `why`) when no audio device opens.
    static std::unique_ptr<MixerBackend> open(std::string* why);
    ~MixerBackend() override;

    int play(const std::string& file, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;

private:
    MixerBackend() = default;
    Mix_Chunk* chunk(const std::string& file);

    struct Voice {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file would not load
    std::map<int, Voice> voices_;
    int nextVoice_ = 1;
};

}  // namespace ct
