/*
 * Runs the soundgen program into scratch folders and judges the WAV files it writes: repeatable,
 * audible, free of a jump where they loop, and equal to the checked-in ones. Two of the tests do
 * not run it but walk scene JSON and check that the clips named there exist on disk. parseWav
 * turns file bytes into samples plus an error text, and collectClips maps each clip name to a file
 * that mentions it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/WavFile.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty vector when the file cannot be opened.
std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A generated file as the engine's WAV reader sees it.
struct Wav {
    std::string error;  // empty when the file is a well-formed 16-bit mono PCM WAV
    int rate = 0;
    std::vector<int16_t> samples;
};

// Makes sure a failed decode leaves some error text, so callers can check `error` alone.
Wav parseWav(const std::vector<uint8_t>& b) {
    Wav w;
    if (!ct::wav::decode(b, w.samples, w.rate, &w.error) && w.error.empty()) w.error = "unreadable";
    return w;
}

// Every sound clip name a scene or template file refers to: the "clip" of an
// audio source and any other field that names a clip ("missileClip"...).
// Animation controllers and animations name animation clips, not sounds.
void collectClips(const nlohmann::json& j, const std::string& where,
                  std::map<std::string, std::string>& out) {
    if (j.is_object()) {
        const std::string type = j.value("type", "");
        // Returning here skips everything nested below too, such as the clips inside an animator's
        // states.
        if (type == "Animator" || type == "Animation") return;
        for (auto& [key, value] : j.items()) {
            // "missileClip" matches by its last four letters, while "clipSize" does not. The
            // length test keeps the subtraction from wrapping on short keys.
            const bool clipField =
                key == "clip" || (key.size() > 4 && key.compare(key.size() - 4, 4, "Clip") == 0);
            // emplace keeps the first file seen for a clip, so a name used in several files is
            // reported with just one of them. A matching key whose value is an object or array is
            // walked like any other.
            if (clipField && value.is_string() && !value.get<std::string>().empty())
                out.emplace(value.get<std::string>(), where);
            else
                collectClips(value, where, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) collectClips(v, where, out);
    }
}

class SoundgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running side by side in separate folders.
        dir = fs::temp_directory_path() /
              ("soundgen_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The arguments reach the shell as written, so callers put quotes round paths themselves. The
    // result is a status to compare with 0, and out.txt holds the latest run's output only.
    int run(const std::string& args) {
        const std::string cmd = std::string(SOUNDGEN_BINARY) + " " + args + " > '" +
                                (dir / "out.txt").string() + "' 2>&1";
        return std::system(cmd.c_str());
    }
    std::string output() {
        auto b = readBytes(dir / "out.txt");
        return {b.begin(), b.end()};
    }
    // Collects bare file names rather than paths, so the sets from two folders can be compared
    // directly. Subfolders are not entered.
    static std::set<std::string> wavs(const fs::path& d) {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(d))
            if (e.path().extension() == ".wav") names.insert(e.path().filename().string());
        return names;
    }
    fs::path dir;
    const fs::path source = CROAKTOWN_SOURCE_DIR;
};

TEST_F(SoundgenTest, TwoRunsWriteTheSameValidAudibleClips) {
    ASSERT_EQ(run("--out '" + (dir / "a").string() + "'"), 0) << output();
    ASSERT_EQ(run("--out '" + (dir / "b").string() + "'"), 0) << output();
    const auto names = wavs(dir / "a");
    // The sets must match before the loop, which opens every name in both folders.
    ASSERT_EQ(names, wavs(dir / "b"));
    ASSERT_GE(names.size(), 15u);
    uintmax_t total = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = readBytes(dir / "a" / name);
        EXPECT_EQ(bytes, readBytes(dir / "b" / name)) << "differs between two runs";
        total += bytes.size();
        const Wav w = parseWav(bytes);
        ASSERT_EQ(w.error, "");
        EXPECT_EQ(w.rate, 22050);
        ASSERT_FALSE(w.samples.empty());
        // The engine reads the same length from the header.
        EXPECT_NEAR(ct::wav::length((dir / "a" / name).string()),
                    static_cast<float>(w.samples.size()) / 22050.0f, 1e-4f);
        // Loud enough to hear, centred on zero.
        int peak = 0;
        // The sum divided by the number of samples is the clip's mean level, which must stay
        // within 100 of zero.
        double sum = 0;
        for (int16_t s : w.samples) {
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(s)));
            sum += s;
        }
        // Integer division gives 8191, so the loudest sample must reach at least 8192, a quarter
        // of full scale.
        EXPECT_GT(peak, 32767 / 4);
        EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 100.0);
    }
    // All clips together may take 3 MiB. At 22050 two-byte samples a second that is roughly 71
    // seconds of sound.
    EXPECT_LE(total, 3u * 1024 * 1024);
}

TEST_F(SoundgenTest, LoopsJoinWithoutAClickAndTheMusicLastsLongEnough) {
    ASSERT_EQ(run("--out '" + dir.string() + "'"), 0) << output();
    for (const char* name : {"music_loop.wav", "car_engine.wav", "heartbeat.wav"}) {
        SCOPED_TRACE(name);
        const Wav w = parseWav(readBytes(dir / name));
        ASSERT_EQ(w.error, "");
        // At least three samples give at least two steps, so the list sorted below is never empty.
        ASSERT_GT(w.samples.size(), 2u);
        // The step across the seam is no bigger than most steps inside the clip.
        std::vector<int> steps;
        for (size_t i = 1; i < w.samples.size(); ++i)
            steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 95th percentile of the sorted steps: of 1000 steps it takes index 950. Integer
        // division keeps the index below the size for any list that is not empty.
        const int typical = steps[steps.size() * 95 / 100];
        // When the clip repeats, its first sample follows its last, so this difference is the step
        // heard at the seam.
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), typical);
    }
    const Wav music = parseWav(readBytes(dir / "music_loop.wav"));
    // Length in seconds is samples over rate; at 22050 a second the lower limit of 20 seconds is
    // 441000 samples.
    const float seconds = static_cast<float>(music.samples.size()) / static_cast<float>(music.rate);
    EXPECT_GE(seconds, 20.0f);
    EXPECT_LE(seconds, 30.0f);
}

TEST_F(SoundgenTest, CheckedInSoundsAreWhatTheGeneratorMakes) {
    ASSERT_EQ(run("--out '" + dir.string() + "'"), 0) << output();
    const fs::path checkedIn = source / "assets" / "sounds";
    // Comparing whole sets catches both a clip that was never checked in and an old one that the
    // generator no longer makes.
    ASSERT_EQ(wavs(checkedIn), wavs(dir)) << "run tools/soundgen to refresh assets/sounds";
    for (const auto& name : wavs(dir)) {
        SCOPED_TRACE(name);
        const Wav made = parseWav(readBytes(dir / name));
        const Wav kept = parseWav(readBytes(checkedIn / name));
        ASSERT_EQ(kept.error, "");
        ASSERT_EQ(kept.samples.size(), made.samples.size())
            << "run tools/soundgen to refresh assets/sounds";
        // Allow the last bit or two to differ, should another maths library round differently.
        int worst = 0;
        // The lengths were asserted equal just above, so one index serves both clips.
        for (size_t i = 0; i < made.samples.size(); ++i)
            worst = std::max(worst, std::abs(made.samples[i] - kept.samples[i]));
        EXPECT_LE(worst, 2) << "run tools/soundgen to refresh assets/sounds";
    }
}

TEST_F(SoundgenTest, EveryClipAScenePlaysExists) {
    // The walk itself, on a small fixture.
    std::map<std::string, std::string> found;
    // Two names should be found. The others are traps: a number under "clipSize", an animator
    // state's clip, an animation's clip, and a source with no clip set.
    collectClips(nlohmann::json::parse(R"({"objects":[{"name":"A","components":[
        {"type":"AudioSource","clip":"a.wav"},{"type":"Missile","missileClip":"b.wav","clipSize":30},
        {"type":"Animator","states":[{"clip":"close"}]},{"type":"Animation","clip":"open","clips":[{"name":"open"}]}],
        "children":[{"name":"B","components":[{"type":"AudioSource","clip":""}]}]}]})"),
                 "fixture", found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.count("a.wav") && found.count("b.wav"));

    std::map<std::string, std::string> clips;
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path d = source / "assets" / folder;
        // A folder that does not exist is passed over, since iterating it would throw.
        if (!fs::is_directory(d)) continue;
        for (auto& e : fs::directory_iterator(d)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            collectClips(nlohmann::json::parse(in), e.path().filename().string(), clips);
        }
    }
    // Without a lower bound, a walk that found nothing would let the loop below pass with no
    // checks made.
    EXPECT_GE(clips.size(), 3u);
    const fs::path sounds = source / "assets" / "sounds";
    // A scene may name a clip with or without its extension: "shot" is satisfied by shot.wav.
    for (const auto& [clip, where] : clips)
        EXPECT_TRUE(fs::is_regular_file(sounds / clip) ||
                    fs::is_regular_file(sounds / (clip + ".wav")))
            << where << " plays '" << clip << "', which is not in assets/sounds";
}

// Every gun of the hero sounds: its shot sound names an object of the scene
// that carries an audio source with a clip of its own.
TEST_F(SoundgenTest, EveryGunInTheCityHasItsOwnShotSound) {
    std::ifstream in(source / "assets" / "scenes" / "GamePlay.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    // The pointers lead into `scene`, which must outlive this map and stay unmodified.
    std::map<std::string, const nlohmann::json*> objects;  // path -> object
    // A std::function, so that the lambda can call itself by name for the children.
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& list, const std::string& parent) {
            for (auto& o : list) {
                const std::string path = parent + "/" + o.value("name", "");
                objects[path] = &o;
                if (o.contains("children")) walk(o["children"], path);
            }
        };
    walk(scene["objects"], "");
    std::set<std::string> clips;
    int guns = 0;
    for (auto& [path, o] : objects) {
        for (auto& c : (*o)["components"]) {
            if (c["type"] != "ShooterWeapon") continue;
            ++guns;
            SCOPED_TRACE(path);
            ASSERT_TRUE(c.contains("shotSound"));
            // The shot sound is looked up as a full path from the root, in the form walk() builds:
            // "/" and a name for each level.
            auto target = objects.find(c["shotSound"].get<std::string>());
            ASSERT_NE(target, objects.end());
            std::string clip;
            // If the object carries several audio sources, the last one's clip is taken.
            for (auto& tc : (*target->second)["components"])
                if (tc["type"] == "AudioSource") clip = tc.value("clip", "");
            // The name must include its extension here; unlike in the scene walk, no ".wav" is
            // tried.
            EXPECT_TRUE(fs::is_regular_file(source / "assets" / "sounds" / clip))
                << "clip '" << clip << "'";
            clips.insert(clip);
        }
    }
    EXPECT_GE(guns, 4);
    // The set drops repeats, so four guns of which two share a clip give 3 against 4.
    EXPECT_EQ(clips.size(), static_cast<size_t>(guns)) << "two guns share a shot sound";
}

TEST_F(SoundgenTest, BadArgumentsAndAnUnwritableFolderAreRefused) {
    EXPECT_NE(run("--loud"), 0);
    EXPECT_NE(output().find("unknown argument '--loud'"), std::string::npos) << output();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // program runs.
    std::ofstream(dir / "file") << "x";
    // No folder can be created below a regular file, whatever rights the user running the test
    // has.
    EXPECT_NE(run("--out '" + (dir / "file" / "sub").string() + "'"), 0);
    EXPECT_NE(output().find("cannot"), std::string::npos) << output();
}

}  // namespace
