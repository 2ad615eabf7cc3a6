/*
 * Builds and parses WAV data byte by byte, low byte first, so the result does not depend on the
 * machine's byte order. encode() makes the whole file in memory and write() puts it on disk.
 * decode() takes a complete file and insists on 16-bit mono PCM, while length() reads just the
 * chunk headers it needs from disk.
 */
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace ct::wav {

namespace {
// Only the low 16 bits are kept: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t get32(const uint8_t* p) { return get16(p) | get16(p + 2) << 16; }
}  // namespace

std::vector<uint8_t> encode(uint32_t rate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    // The 44 header bytes are 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's tag and size.
    b.reserve(44 + dataBytes);
    tag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field. For 100 samples the data is 200 bytes,
    // this field 236 and the file 244.
    put32(b, 36 + dataBytes);
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, rate);
    put32(b, rate * 2);  // byte rate
    put16(b, 2);         // block align
    put16(b, 16);        // bits
    tag(b, "data");
    put32(b, dataBytes);
    // The cast keeps the two's complement bits, so -1 is stored as ff ff.
    for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
    return b;
}

bool write(const std::string& path, uint32_t rate, const std::vector<int16_t>& samples,
           std::string* why) {
    const std::vector<uint8_t> bytes = encode(rate, samples);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (why) *why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// On failure the outputs are not to be used: rate may already have been set by the format chunk,
// while samples is touched only on the way to success.
bool decode(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate,
            std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    // Catches both a file cut short and one with extra bytes at the end.
    if (get32(bytes.data() + 4) != bytes.size() - 8)
        return fail("RIFF size " + std::to_string(get32(bytes.data() + 4)) + " for a file of " +
                    std::to_string(bytes.size()) + " bytes");
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* ch = bytes.data() + at;
        const uint32_t size = get32(ch + 4);
        // The loop condition guarantees that this subtraction cannot wrap, and adding size to at
        // is avoided until it is known to fit.
        if (size > bytes.size() - at - 8) return fail("chunk runs past the end of the file");
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            if (get16(ch + 8) != 1) return fail("not PCM");
            if (get16(ch + 10) != 1) return fail("not mono");
            rate = static_cast<int>(get32(ch + 12));
            // One mono 16-bit sample takes 2 bytes, so a rate of 22050 must come with a byte rate
            // of 44100.
            if (get32(ch + 16) != get32(ch + 12) * 2 || get16(ch + 20) != 2)
                return fail("byte rate or block align wrong");
            if (get16(ch + 22) != 16) return fail("not 16-bit");
            haveFormat = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // The samples may be read as 16-bit mono only after the format chunk has confirmed it.
            if (!haveFormat) return fail("data before the format chunk");
            if (size & 1) return fail("odd data size");
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(get16(ch + 8 + 2 * i));
            return true;
        }
        // Chunks are padded to an even length, so one of size 5 takes 8 + 5 + 1 = 14 bytes.
        // Unknown chunks are passed over the same way.
        at += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

float length(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0.0f;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return 0.0f;
    uint32_t byteRate = 0;
    // Walk the chunks; a bounded number of them, so a damaged file cannot loop us.
    for (int i = 0; i < 64; ++i) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return 0.0f;
        const uint32_t size = get32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.0f;
            byteRate = get32(fmt + 8);
            // A format chunk can be longer than the 16 bytes read: size 18 leaves 2 to skip.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // The byte rate already includes channels and sample width, so 88200 bytes at 44100 a
            // second give 2 seconds. Data that comes before any format chunk gives 0.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return 0.0f;
    }
    return 0.0f;
}

}  // namespace ct::wav
