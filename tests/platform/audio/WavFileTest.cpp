/*
 * Checks the WAV reader and writer against a 48-byte file written out by hand, so that a mistake
 * shared by encode() and decode() cannot hide. Broken files are made from the same bytes with one
 * thing changed, and each must be refused with its own reason. The last tests go through real
 * files in the temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Two samples (1 and -2) at 8000 Hz, laid out by hand from the format rather than by encode().
const std::vector<uint8_t> kTwoSamples = {
    'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V',  'E',  //
    'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,    0,    // PCM, mono
    0x40, 0x1f, 0,   0,   0x80, 0x3e, 0, 0, 2,   0,   16,   0,    // 8000 Hz, 16000 B/s, 2, 16 bits
    'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   0,   0xfe, 0xff};

TEST(WavFileTest, EncodesTheLayoutAndDecodesItBack) {
    EXPECT_EQ(wav::encode(8000, {1, -2}), kTwoSamples);
    std::vector<int16_t> samples;
    int rate = 0;
    std::string why;
    ASSERT_TRUE(wav::decode(kTwoSamples, samples, rate, &why)) << why;
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(samples, (std::vector<int16_t>{1, -2}));
}

TEST(WavFileTest, DecodeNamesWhatIsWrong) {
    // Returns a copy of the good file with some bytes replaced from offset at; the length stays
    // the same.
    auto with = [](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = kTwoSamples;
        for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    // Two bytes are missing at the end, while the header still promises 40 + 8 = 48.
    std::vector<uint8_t> truncated(kTwoSamples.begin(), kTwoSamples.end() - 2);
    std::vector<uint8_t> noData(kTwoSamples.begin(), kTwoSamples.begin() + 36);
    // Only the 36 bytes up to the end of the format chunk are left. The RIFF size becomes 36 - 8 =
    // 28, so that the size check passes and the missing data chunk is what gets reported.
    noData[4] = 28;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string why;
    } cases[] = {
        {"too short", {'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '}), "not a RIFF/WAVE file"},
        {"cut off", truncated, "RIFF size 40 for a file of 46 bytes"},
        {"stereo", with(22, {2}), "not mono"},
        {"compressed", with(20, {3}), "not PCM"},
        {"8-bit", with(34, {8}), "not 16-bit"},
        {"byte rate", with(28, {0x81}), "byte rate or block align wrong"},
        {"chunk too long", with(40, {5}), "chunk runs past the end of the file"},
        {"data first", with(12, {'d', 'a', 't', 'a'}), "data before the format chunk"},
        {"no data", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> samples;
        int rate = 0;
        std::string why;
        EXPECT_FALSE(wav::decode(c.bytes, samples, rate, &why)) << c.name;
        // The whole text is compared, so a file refused for another reason than the one meant
        // fails here.
        EXPECT_EQ(why, c.why) << c.name;
    }
}

TEST(WavFileTest, ReadsLengthAndRejectsOtherFiles) {
    const fs::path p = fs::temp_directory_path() / "ct_len_test.wav";
    ASSERT_TRUE(wav::write(p.string(), 8000, std::vector<int16_t>(10000)));
    // 10000 samples at 8000 Hz last 1.25 s.
    EXPECT_NEAR(wav::length(p.string()), 1.25f, 1e-3);
    // The length is given because the text contains zero bytes, at which the string would
    // otherwise end.
    const std::string junk("RIFF\x10\0\0\0WAVEjunk", 16);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // length() reads them.
    std::ofstream(p, std::ios::binary) << junk;
    EXPECT_EQ(wav::length(p.string()), 0.0f);
    // A missing file has length 0, the same answer as an unreadable one.
    EXPECT_EQ(wav::length((fs::temp_directory_path() / "ct_no_such.wav").string()), 0.0f);
    fs::remove(p);
}

TEST(WavFileTest, WriteSaysWhyItFailed) {
    std::string why;
    EXPECT_FALSE(wav::write("/nonexistent-dir/x.wav", 8000, {1}, &why));
    EXPECT_NE(why.find("cannot write /nonexistent-dir/x.wav"), std::string::npos) << why;
}

}  // namespace
}  // namespace ct
