/*
 * Checks that a recorded session survives encoding to bytes and back, and that cut, altered or
 * foreign bytes are refused with an error that names the offset at fault. sample() builds one
 * recording that fills the header, frames, checkpoints and closing state, and each test encodes it
 * as its starting point. The refusal tests then change those bytes and pass them to fail(), which
 * turns the decoder's exception into an offset and a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/replay/Recording.h"
#include "platform/replay/TapeBytes.h"

namespace ct::test {
namespace {

using Kind = TapeEntry::Kind;

// A small session with every kind of input once and a checkpoint.
Recording sample() {
    Recording r;
    r.header.build = "croaktown test";
    r.header.seed = 77;
    r.header.source = "headless";
    r.header.scene = "Menu";
    r.header.windowWidth = 1280;
    r.header.windowHeight = 720;
    r.header.prefs = {{"coins", -5}, {"level", 3}};
    r.header.globals = {{"activeLevel", "2"}, {"paused", "false"}};
    const std::vector<TapeEntry> all = {
        {Kind::KeyDown, "w"},
        {Kind::KeyUp, "w"},
        {Kind::PointerDown, {}, {}, 100, 0, 12.5f, 40.0f},
        {Kind::PointerMove, {}, {}, 100, 0, 13.5f, 41.0f},
        {Kind::PointerUp, {}, {}, 100, 0, 14.0f, 42.0f},
        {Kind::Hover, {}, {}, 0, 0, 1.0f, 2.0f},
        {Kind::Place, {}, {}, 0, 0, 640.0f, 360.0f},
        {Kind::Scroll, {}, {}, 0, 0, -1.0f, 0.0f},
        {Kind::Hold, "Horizontal", {}, 0, 0, 0.5f, 0.0f},
        {Kind::Release, "Horizontal"},
        {Kind::PadAxis, "Look X", {}, 0, 0, -0.25f, 0.0f},
        {Kind::PointerLock, {}, {}, 1},
        {Kind::WindowSize, {}, {}, 0, 0, 800.0f, 600.0f},
        {Kind::Press, "/Canvas/Play"},
        {Kind::Load, "GamePlay"},
        {Kind::Line, "set pref.coins 4"},
        {Kind::Global, "activeLevel", "3"},
    };
    for (int i = 0; i < 300; ++i) {
        TapeFrame& f = r.frames.emplace_back();
        // The step repeats for the first 200 frames and then differs on each one, so both repeated
        // and fresh times go through the encoder; frame 200 gets 0.02 + 0.002 = 0.022.
        f.dt = i < 200 ? 1.0 / 60.0 : 0.02 + i * 1e-5;
        f.hash = 0x1000u + static_cast<uint32_t>(i);
        // One frame in seven feeds a single entry, taken in turn from the 17 above: frame 7 gets
        // entry 1, the KeyUp, and frame 119 wraps round to entry 0.
        if (i % 7 == 0) f.entries = {all[static_cast<size_t>(i / 7) % all.size()]};
        if (i % 30 == 29) {
            f.checkpoint = true;
            f.changes = {{"/Hero", static_cast<uint32_t>(i)}, {"/Hero/Hand", 9}, {"pref.coins", 3}};
            // Frame 59 names /Hero/Hand twice, first with 9 and then with 0, so the round trip has
            // to keep duplicates and their order.
            if (i == 59) f.changes.push_back({"/Hero/Hand", 0});
        }
    }
    r.frames[3].entries = all;  // every kind in one frame, the same strings again later
    r.trailing = {{Kind::Line, "hash"}, {Kind::KeyDown, "escape"}};
    r.finalChanges = {{"/Hero", 5}};
    r.finalObjects = {{"/Hero", 6}, {"/Hero/Hand", 2}, {"/Still", 8}};
    r.finalHash = "0123456789abcdef";
    r.quitInFrame = true;
    return r;
}

// Returns the offset carried by the decoder's error. Bytes that decode give SIZE_MAX, which
// matches no expected offset, so the caller's comparison fails and prints the note.
size_t fail(const std::vector<uint8_t>& bytes, std::string* what) {
    try {
        Recording::decode(bytes);
    } catch (const TapeFileError& e) {
        *what = e.what();
        return e.offset();
    }
    *what = "(read without complaint)";
    return SIZE_MAX;
}

TEST(Recording, ReadsBackWhatItWrote) {
    const Recording r = sample();
    const std::vector<uint8_t> bytes = r.encode();
    EXPECT_EQ(Recording::decode(bytes), r);
    // Frames that repeat their time and feed nothing cost a flag byte and their hash.
    Recording idle;
    idle.frames.assign(3600, TapeFrame{{}, 1.0 / 60.0, 7, false, {}});
    EXPECT_LT(idle.encode().size(), 3600u * 5 + 400);
}

TEST(Recording, RefusesAFileCutShortAtTheByteItEnds) {
    const std::vector<uint8_t> bytes = sample().encode();
    // Cut inside the magic, the version, a record's head, a record's body, before the end record.
    const std::vector<size_t> cuts = {5, 10, 13, 40, bytes.size() / 2, bytes.size() - 1};
    for (size_t cut : cuts) {
        std::string what;
        const size_t at = fail({bytes.begin(), bytes.begin() + static_cast<long>(cut)}, &what);
        // A file too short for its eight bytes of magic is refused at its start, not at the cut.
        if (cut < 8) {
            EXPECT_EQ(at, 0u) << what;
            continue;
        }
        EXPECT_EQ(at, cut) << "cut at " << cut << ": " << what;
        EXPECT_NE(what.find("byte " + std::to_string(cut)), std::string::npos) << what;
    }
}

TEST(Recording, RefusesAnotherVersionAndForeignFiles) {
    std::vector<uint8_t> bytes = sample().encode();
    std::string what;
    // The version follows the magic with its low byte first, so raising byte 8 alone makes the
    // next version.
    bytes[8] = static_cast<uint8_t>(Recording::kVersion + 1);
    EXPECT_EQ(fail(bytes, &what), 8u);
    EXPECT_NE(what.find("format version " + std::to_string(Recording::kVersion + 1)),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("reads version " + std::to_string(Recording::kVersion) + " only"),
              std::string::npos)
        << what;
    // Twelve bytes are as long as the magic and the version together, so the content is refused
    // here and not the length.
    EXPECT_EQ(fail({'{', '"', 'a', '"', ':', '1', '}', '\n', 0, 0, 0, 0}, &what), 0u);
    EXPECT_NE(what.find("not a Croaktown recording"), std::string::npos) << what;
}

TEST(Recording, RefusesADamagedRecordAtItsStart) {
    const std::vector<uint8_t> good = sample().encode();
    // The header record starts after the magic and the version; a frame record follows it.
    const size_t header = 12;
    // A record is a kind byte, its length, a body from offset 5 and four closing bytes. Only the
    // low two bytes of the length are read, which is enough while the header's body stays under
    // 65536 bytes.
    const size_t frames = header + 5 + (good[header + 1] | good[header + 2] << 8) + 4;
    ASSERT_EQ(good[frames], 'F');
    // Each case flips one bit in a record's body and expects the offset where that record starts,
    // not that of the flipped byte. Both frame cases need the first frame record to be longer than
    // 200 bytes.
    const struct {
        size_t flip;
        size_t record;
    } cases[] = {{header + 5 + 3, header}, {frames + 30, frames}, {frames + 200, frames}};
    for (auto c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.flip] ^= 0x10;
        std::string what;
        EXPECT_EQ(fail(bad, &what), c.record) << "flip at " << c.flip << ": " << what;
        EXPECT_NE(what.find("damaged"), std::string::npos) << what;
    }
    std::vector<uint8_t> tail = good;
    tail.push_back('F');
    std::string what;
    EXPECT_EQ(fail(tail, &what), good.size()) << what;
}

}  // namespace
}  // namespace ct::test
