/*
 * Draws noise from one state that each call advances, so call order matters.
 */
#include "Noise.h"

namespace soundgen {

uint32_t Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// The 24 bits left fit a float exactly, so the result cannot round up to 1.
float Noise::unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

float Noise::white() { return unit() * 2.0f - 1.0f; }

}  // namespace soundgen
