#pragma once
#include <cstdint>
#include <string>
#include <vector>

// WAV files, the one place that knows their layout: the sound generator writes them, the audio
// system reads their length, tests write fixtures and read the generator's output back.
namespace ct::wav {

// The bytes of a complete 16-bit mono PCM file at `rate` samples a second.
std::vector<uint8_t> encode(uint32_t rate, const std::vector<int16_t>& samples);
// Writes encode()'s bytes to `path`; false (with the reason in `why`) when it cannot.
bool write(const std::string& path, uint32_t rate, const std::vector<int16_t>& samples,
           std::string* why = nullptr);
// Parses a 16-bit mono PCM file; false with the reason when the header or the sizes are wrong.
bool decode(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& rate,
            std::string* why);
// Seconds of sound in any PCM WAV file, from its header; 0 when it is not one.
float length(const std::string& path);

}  // namespace ct::wav
