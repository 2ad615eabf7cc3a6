#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/render/MixerBackend.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

// A mono 16-bit tone of `seconds` as a WAV file.
void writeTone(const std::filesystem::path& file, float seconds) {
    const uint32_t rate = 22050;
    std::vector<int16_t> samples(static_cast<uint32_t>(seconds * rate));
    for (uint32_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    ASSERT_TRUE(wav::write(file.string(), rate, samples));
}

}  // namespace

class MixerBackendTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // No speakers needed: SDL's dummy device plays into nothing.
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer_ = MixerBackend::open(&why);
        if (!mixer_) GTEST_SKIP() << "no audio device: " << why;
        ASSERT_EQ(holdPlayback(), 1);
        dir_ = std::filesystem::temp_directory_path() /
               ("croaktown-mixer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeTone(dir_ / "tone.wav", 2.0f);
        std::ofstream(dir_ / "broken.wav") << "not a sound";
    }
    void TearDown() override {
        mixer_.reset();
        ::unsetenv("SDL_AUDIODRIVER");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        EngineFixture::TearDown();
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }

    // Pauses the mixer's device (the only one this process opens): the mixer is no longer
    // called, so every sound keeps its place and nothing here depends on how fast the
    // dummy device plays.
    static int holdPlayback() {
        int held = 0;
        for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) {
                SDL_PauseAudioDevice(id, 1);
                ++held;
            }
        return held;
    }

    std::unique_ptr<MixerBackend> mixer_;
    std::filesystem::path dir_;
};

TEST_F(MixerBackendTest, VoicesPlayAndStopOneByOne) {
    const int a = mixer_->play(file("tone.wav"), 0.5f, 1.0f, false);
    const int b = mixer_->play(file("tone.wav"), 1.0f, 1.0f, true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    // Channel -1 makes Mix_Playing count over all channels.
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer_->stop(b);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer_->stop(b);  // a second stop of the same voice changes nothing
    mixer_->setVolume(b, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // A volume that is not a number must neither stop the voice nor be logged as an error, as the
    // checks below show.
    mixer_->setVolume(a, std::nanf(""));
    mixer_->stop(a);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(MixerBackendTest, StaleVoiceNeverStopsTheSoundThatTookItsChannel) {
    writeTone(dir_ / "blip.wav", 0.05f);
    Mix_AllocateChannels(1);
    const int old = mixer_->play(file("blip.wav"), 1.0f, 1.0f, false);
    ASSERT_GT(old, 0);
    // Stands in for the blip ending by itself: either way its channel stops with no call
    // to the backend.
    Mix_HaltChannel(0);
    ASSERT_EQ(Mix_Playing(0), 0);
    const int music = mixer_->play(file("tone.wav"), 1.0f, 1.0f, true);
    ASSERT_GT(music, 0);
    mixer_->stop(old);
    mixer_->setVolume(old, 0.0f);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_GT(Mix_Volume(0, -1), 0);
    mixer_->stop(music);
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(MixerBackendTest, FilesThatCannotPlayAreRefusedAndNamed) {
    for (const char* name : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mixer_->play(file(name), 1.0f, 1.0f, false), -1);
        EXPECT_TRUE(engine->log().contains(name));
    }
    // Asking again neither plays nor reports twice.
    const size_t errors = errorCount();
    EXPECT_EQ(mixer_->play(file("missing.wav"), 1.0f, 1.0f, false), -1);
    EXPECT_EQ(errorCount(), errors);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace ct::test
