#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// 16-bit mono PCM WAV at one fixed rate: encoding, writing and reading back.
class WavFile {
public:
    static constexpr int kRate = 22050;

    // Float samples in [-1, 1] (clamped) to the bytes of a complete file.
    static std::vector<uint8_t> encode(const std::vector<float>& samples);
    // Writes the file; false (with the reason in `why`) when it cannot.
    static bool write(const std::string& path, const std::vector<float>& samples, std::string* why);
    // Parses a file this class wrote (or any 16-bit mono PCM WAV); false with the
    // reason when the header or the sizes are wrong.
    static bool decode(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate,
                       std::string* why);
};

}  // namespace soundgen
