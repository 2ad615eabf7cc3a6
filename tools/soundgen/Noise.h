#pragma once
#include <cstdint>

namespace soundgen {

// A small seeded generator (xorshift32), so every clip comes out the same on
// every run and every machine, unlike std:: distributions.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    // Uniform in [-1, 1).
    float white();
    // Uniform in [0, 1).
    float unit();

private:
    uint32_t state_;
};

}  // namespace soundgen
