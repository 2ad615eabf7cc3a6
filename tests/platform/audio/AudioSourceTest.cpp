/*
 * Plays short silent clips through audio sources and checks the audio system's event list, the
 * sources' own playing state and the calls that reach a backend. The sounds folder is set up
 * before a scene is loaded, because a source that plays on awake looks for its clip during the
 * load. Tests that listen to the backend install it before loading for the same reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// A silent WAV of the given length.
void writeWav(const fs::path& p, float seconds) {
    // The sample count is the length times the rate, so 0.5 s gives 4000 samples, all zero.
    wav::write(p.string(), 8000, std::vector<int16_t>(static_cast<uint32_t>(seconds * 8000)));
}

// Stands in for the window's mixer and keeps what it was told.
class FakeBackend : public AudioBackend {
public:
    // The log lives apart from the backend because the audio system takes over the backend through
    // a unique_ptr. The test keeps a shared pointer and can go on reading.
    struct Log {
        std::vector<std::string> lines;
    };
    explicit FakeBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    int play(const std::string& file, float volume, float, bool loop) override {
        log_->lines.push_back("play " + fs::path(file).filename().string() + " " +
                              std::to_string(volume) + (loop ? " loop" : ""));
        // Voices are numbered from 7, so the first play gets 7 and the second 8. A voice number
        // that was dropped and replaced by 0 or 1 would show up in the log lines.
        return next_++;
    }
    void stop(int voice) override { log_->lines.push_back("stop " + std::to_string(voice)); }
    void setVolume(int voice, float volume) override {
        log_->lines.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume));
    }

private:
    std::shared_ptr<Log> log_;
    int next_ = 7;
};

class AudioSourceTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The random seed and the test's name keep the folders of different tests apart.
        dir = fs::temp_directory_path() /
              ("ct_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        writeWav(dir / "click.wav", 0.5f);
        writeWav(dir / "music.wav", 2.0f);
        AudioSystem::of(*engine).setSoundsDir(dir.string());
    }
    void TearDown() override {
        // The engine is shut down before the folder with its clips is deleted.
        EngineFixture::TearDown();
        fs::remove_all(dir);
    }
    AudioSystem& audio() { return AudioSystem::of(*engine); }
    AudioSource& source(const std::string& path) { return *obj(path).getComponent<AudioSource>(); }
    fs::path dir;
};

// Music leaves playOnAwake out and so starts with the scene, while Btn stays quiet until a test
// plays it. The event and voice counts below start from that one play.
const char* kScene = R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.8}]},
    {"name": "Btn", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}]})";

TEST_F(AudioSourceTest, PlaysAreRecordedWithTheirSettings) {
    loadScene(kScene);
    ASSERT_EQ(audio().events().size(), 1u);
    const auto& e = audio().events()[0];
    EXPECT_EQ(e.kind, AudioSystem::Event::Kind::Play);
    EXPECT_EQ(e.clip, "music");
    EXPECT_EQ(e.source, "/Music");
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_TRUE(e.loop);
    EXPECT_TRUE(e.found);
    EXPECT_TRUE(source("/Music").isPlaying());
    EXPECT_FALSE(source("/Btn").isPlaying());

    source("/Btn").play();
    EXPECT_EQ(audio().countPlays("click"), 1);
    // Whether a source still plays comes from the length of its file, so this works with no
    // backend and no sound device.
    EXPECT_TRUE(source("/Btn").isPlaying());
    // The click's file is 0.5 s long; the looping music goes on.
    engine->runSeconds(0.6);
    EXPECT_FALSE(source("/Btn").isPlaying());
    EXPECT_TRUE(source("/Music").isPlaying());
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(AudioSourceTest, DelayedPlayCountsRealTimeEvenWhilePaused) {
    loadScene(kScene);
    // At time scale 0 the game's clock stands still, so only real time can bring the delayed play
    // about.
    engine->setTimeScale(0);
    source("/Btn").playDelayed(1.0f);
    engine->runSeconds(0.9);
    EXPECT_EQ(audio().countPlays("click"), 0);
    // 0.9 s and 0.2 s make 1.1 s, just past the delay of 1 s.
    engine->runSeconds(0.2);
    EXPECT_EQ(audio().countPlays("click"), 1);
    // A plain play cancels a pending delayed one.
    source("/Btn").playDelayed(0.5f);
    source("/Btn").play();
    engine->runSeconds(1.0);
    // One play came from the first delay and one from the plain play. A third would mean that the
    // pending 0.5 s delay had survived.
    EXPECT_EQ(audio().countPlays("click"), 2);
}

TEST_F(AudioSourceTest, DisabledSourcesAreSilentAndDisablingStops) {
    loadScene(kScene);
    source("/Btn").setEnabled(false);
    source("/Btn").play();
    // A play on a disabled source is not even recorded as an event.
    EXPECT_EQ(audio().countPlays("click"), 0);

    obj("/Music").setActive(false);
    EXPECT_FALSE(source("/Music").isPlaying());
    // Hiding the object has to end the sound at once; no frame runs between the two.
    EXPECT_EQ(audio().events().back().kind, AudioSystem::Event::Kind::Stop);
    EXPECT_EQ(audio().events().back().source, "/Music");
    // Shown again, a play-on-awake source starts again.
    obj("/Music").setActive(true);
    // The first play came from loading the scene and the second from showing the object again.
    EXPECT_EQ(audio().countPlays("music"), 2);
}

TEST_F(AudioSourceTest, MissingOrUnsafeClipNamesAreReportedOnce) {
    loadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "meteor", "playOnAwake": false}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "../../etc/passwd", "playOnAwake": false}]}]})");
    source("/A").play();
    source("/A").play();
    // A play whose clip is missing still counts as a play; its event carries found = false. The
    // error, in contrast, is logged for the first of the two only.
    EXPECT_EQ(audio().countPlays("meteor"), 2);
    EXPECT_FALSE(audio().events().back().found);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(engine->log().contains("Sound clip 'meteor' not found in " + dir.string()));
    // A name with path separators is refused with its own message and is recorded as not found.
    source("/B").play();
    EXPECT_TRUE(
        engine->log().contains("Sound clip name '../../etc/passwd' is not a plain file name"));
    EXPECT_FALSE(audio().events().back().found);
}

TEST_F(AudioSourceTest, BackendHearsPlaysVolumeChangesAndStops) {
    auto log = std::make_shared<FakeBackend::Log>();
    // Installed before the load, so that the backend hears the music start.
    audio().setBackend(std::make_unique<FakeBackend>(log));
    loadScene(kScene);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0], "play music.wav 0.800000 loop");
    // Scripts write the volume field directly; the next frame passes it on.
    source("/Music").volume = 0.3f;
    engine->frame(0.1);
    // The log prints floats through std::to_string, hence the six decimals.
    EXPECT_EQ(log->lines.back(), "volume 7 0.300000");
    source("/Music").setMute(true);
    // Unlike a write to the field, setMute() reaches the backend without waiting for a frame.
    EXPECT_EQ(log->lines.back(), "volume 7 0.000000");
    source("/Music").stop();
    EXPECT_EQ(log->lines.back(), "stop 7");
    // Destroying a playing source ends its sound.
    source("/Btn").play();
    engine->destroy(&obj("/Btn"));
    engine->frame(0.1);
    engine->frame(0.1);
    // The click was the second play and so has voice 8.
    EXPECT_EQ(log->lines.back(), "stop 8");
}

// The player's music and effects volumes: sources on objects tagged Music
// follow the first, every other sound the second, at once and on every later
// change of the source's own volume.
TEST_F(AudioSourceTest, GroupVolumesScaleWhatTheBackendPlays) {
    auto log = std::make_shared<FakeBackend::Log>();
    audio().setBackend(std::make_unique<FakeBackend>(log));
    // The group volume is set before the music starts, so the very first play has to carry it: 0.8
    // * 0.5 = 0.4.
    audio().setGroupVolume(AudioSystem::Group::Music, 0.5f);
    loadScene(R"({"objects": [
        {"name": "Music", "tag": "Music", "components": [
            {"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.8}]},
        {"name": "Btn", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}]})");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0], "play music.wav 0.400000 loop");
    source("/Btn").play();
    EXPECT_EQ(log->lines.back(), "play click.wav 1.000000") << "effects follow the music";
    audio().setGroupVolume(AudioSystem::Group::Effects, 0.25f);
    // Only the click, voice 8, belongs to the effects group, and its own volume of 1 times 0.25
    // gives 0.25.
    EXPECT_EQ(log->lines.back(), "volume 8 0.250000");
    audio().setGroupVolume(AudioSystem::Group::Music, 0.0f);
    EXPECT_EQ(log->lines.back(), "volume 7 0.000000");
    audio().setGroupVolume(AudioSystem::Group::Music, 1.0f);
    // The group is back at 1, so the source's new volume of 0.6 arrives unscaled on the next
    // frame.
    source("/Music").volume = 0.6f;
    engine->frame(0.1);
    EXPECT_EQ(log->lines.back(), "volume 7 0.600000");
    // Values above 1 are clamped, so 3 is stored as 1.
    audio().setGroupVolume(AudioSystem::Group::Music, 3.0f);
    EXPECT_FLOAT_EQ(audio().groupVolume(AudioSystem::Group::Music), 1.0f) << "louder than full";
}

TEST_F(AudioSourceTest, OneShotsAndPointSoundsAreRecorded) {
    loadScene(kScene);
    source("/Btn").playOneShot("click", 0.5f);
    AudioSource::playClipAtPoint("click", {1, 2, 3});
    auto& ev = audio().events();
    // The first event is the music that started with the scene; the one-shot and the point sound
    // follow it.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].kind, AudioSystem::Event::Kind::OneShot);
    EXPECT_FLOAT_EQ(ev[1].volume, 0.5f);
    EXPECT_EQ(ev[2].kind, AudioSystem::Event::Kind::AtPoint);
    // A point sound belongs to no object, so its source path is empty and its position says where
    // it was heard.
    EXPECT_EQ(ev[2].source, "");
    EXPECT_EQ(ev[2].position, glm::vec3(1, 2, 3));
    // Starting at 1 skips the music. since() returns the two later events and moves the cursor to
    // the end, which is why the second call finds nothing.
    size_t cursor = 1;
    EXPECT_EQ(audio().since(cursor).size(), 2u);
    EXPECT_TRUE(audio().since(cursor).empty());
}

}  // namespace
}  // namespace ct
