#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace ct::test {

// Writes `samples` as a mono 16-bit PCM WAV file at `rate` samples a second.
void writeWav(const std::filesystem::path& file, uint32_t rate,
              const std::vector<int16_t>& samples);

}  // namespace ct::test
