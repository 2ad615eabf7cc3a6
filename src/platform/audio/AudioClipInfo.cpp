/*
 * Works out how long a WAV file plays by walking its chunks, without reading the samples: the byte
 * rate comes from "fmt " and the byte count from the header of "data".
 */
#include "platform/audio/AudioClipInfo.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace ct {

namespace {
// Assembles the value byte by byte, so the result does not depend on the machine's byte order.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

float AudioClipInfo::wavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0.0f;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return 0.0f;
    uint32_t byteRate = 0;
    // Walk the chunks; a bounded number of them, so a damaged file cannot loop us.
    for (int i = 0; i < 64; ++i) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return 0.0f;
        const uint32_t size = le32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0.0f;
            byteRate = le32(fmt + 8);
            // Skips what is left of the chunk. Odd-sized chunks are followed by a pad byte, hence
            // size & 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // 88200 bytes at 44100 bytes per second give 2 seconds. A data chunk met before "fmt "
            // leaves byteRate at 0 and the length unknown.
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return 0.0f;
    }
    return 0.0f;
}

}  // namespace ct
