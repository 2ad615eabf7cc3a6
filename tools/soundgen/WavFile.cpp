#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace soundgen {

namespace {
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

std::vector<uint8_t> WavFile::encode(const std::vector<float>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes + 1);
    tag(b, "RIFF");
    put32(b, 36 + dataBytes + (dataBytes & 1));
    tag(b, "WAVE");
    tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kRate);
    put32(b, kRate * 2);  // byte rate
    put16(b, 2);          // block align
    put16(b, 16);         // bits
    tag(b, "data");
    put32(b, dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(b, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffff);
    }
    return b;
}

bool WavFile::write(const std::string& path, const std::vector<float>& samples, std::string* why) {
    const std::vector<uint8_t> bytes = encode(samples);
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

bool WavFile::decode(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate,
                     std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    if (get32(bytes.data() + 4) != bytes.size() - 8)
        return fail("RIFF size does not match the file size");
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* ch = bytes.data() + at;
        const uint32_t size = get32(ch + 4);
        if (size > bytes.size() - at - 8) return fail("chunk runs past the end of the file");
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short");
            if (get16(ch + 8) != 1) return fail("not PCM");
            if (get16(ch + 10) != 1) return fail("not mono");
            rate = static_cast<int>(get32(ch + 12));
            if (get32(ch + 16) != get32(ch + 12) * 2 || get16(ch + 20) != 2)
                return fail("byte rate or block align wrong");
            if (get16(ch + 22) != 16) return fail("not 16-bit");
            haveFormat = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (!haveFormat) return fail("data before the format chunk");
            if (size & 1) return fail("odd data size");
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(get16(ch + 8 + 2 * i));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

}  // namespace soundgen
