#pragma once
#include <string>
#include <vector>

namespace soundgen {

// The generator's sounds as files: 16-bit mono PCM at one fixed rate, in the layout
// platform/audio/WavFile.h knows.
class WavFile {
public:
    static constexpr int kRate = 22050;

    // Writes float samples in [-1, 1] (clamped); false (with the reason in `why`) when it cannot.
    static bool write(const std::string& path, const std::vector<float>& samples, std::string* why);
};

// The sample step (s) and pi, for the generators.
inline constexpr float kDt = 1.0f / WavFile::kRate;
inline constexpr float kPi = 3.14159265358979f;

}  // namespace soundgen
