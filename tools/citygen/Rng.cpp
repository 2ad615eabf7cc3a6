/*
 * Each draw advances a 64-bit counter and mixes its bits, so equal seeds give equal sequences.
 */
#include "Rng.h"

namespace citygen {

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::range(double lo, double hi) {
    // Keeps 53 bits, which a double holds exactly, and divides by 2^53.
    const double unit = double(next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int Rng::rangeInclusive(int lo, int hi) {
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo) + 1);
    return lo + int(next() % span);
}

}  // namespace citygen
