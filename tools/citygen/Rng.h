#pragma once
#include <cstdint>

namespace citygen {

// A small generator of our own (splitmix64), so the city is the same on
// every machine and standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [lo, hi).
    double range(double lo, double hi);
    // Uniform in [lo, hi], integers.
    int rangeInclusive(int lo, int hi);

private:
    uint64_t state_;
};

}  // namespace citygen
