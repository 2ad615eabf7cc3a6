#pragma once
#include <string>

namespace ct {

// Where sound actually comes out. The window build provides one (SDL2_mixer);
// headless runs have none and stay silent, while the AudioSystem still
// records every play.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a file; returns a voice id, or -1 when it could not play.
    virtual int play(const std::string& file, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
};

}  // namespace ct
