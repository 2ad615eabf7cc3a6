/*
 * Plays clip files on SDL_mixer channels and hands out integer voice ids for them. A play takes
 * the clip from the chunk cache, starts it on a free channel and records channel and chunk under a
 * new id; stopping or changing volume later looks that id up and acts only if the channel still
 * carries that chunk. A sound that ends by itself leaves its voice in the map until it is stopped
 * or a new sound takes its channel.
 */
#include "platform/render/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace ct {

namespace {

constexpr int kChannels = 32;

int mixVolume(float v) {
    if (!std::isfinite(v)) return 0;
    // Clamped before scaling, so 0.5 gives 64 of 128 and 3.0 gives 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = Mix_GetError();
        // Balances the init above, since no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerBackend>(new MixerBackend());
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    // Chunks are freed while the mixer is still open; null entries mark files that failed to load.
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerBackend::chunk(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) logError("sound file '" + file + "' cannot be played: " + Mix_GetError());
    // A failed load is stored as null too, so a missing file is tried and logged once, not at
    // every play.
    chunks_[file] = c;
    return c;
}

int MixerBackend::play(const std::string& file, float volume, float pitch, bool loop) {
    (void)pitch;
    Mix_Chunk* c = chunk(file);
    if (!c) return -1;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: this sound is dropped
    Mix_Volume(channel, mixVolume(volume));
    // Forget voices whose channel went to this sound.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.channel == channel ? voices_.erase(it) : std::next(it);
    const int id = nextVoice_++;
    voices_[id] = {channel, c};
    return id;
}

void MixerBackend::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void MixerBackend::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_Volume(it->second.channel, mixVolume(volume));
}

}  // namespace ct
