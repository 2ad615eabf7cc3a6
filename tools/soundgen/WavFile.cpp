/*
 * Converts float samples to 16-bit integers for the platform writer. Clamping comes before
 * scaling, so 1.2 becomes 32767 instead of overflowing int16_t.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/WavFile.h"

namespace soundgen {

bool WavFile::write(const std::string& path, const std::vector<float>& samples, std::string* why) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return ct::wav::write(path, kRate, pcm, why);
}

}  // namespace soundgen
