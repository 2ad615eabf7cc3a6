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

}  // namespace soundgen
