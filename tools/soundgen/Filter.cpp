#include "Filter.h"

#include <algorithm>
#include <cmath>

#include "WavFile.h"

namespace soundgen {

void Filter::step(float in, float hz) {
    // The filter is only stable well below the sample rate; two passes at
    // double rate keep sweeps to a few kHz clean.
    const float f =
        2.0f * std::sin(3.14159265f * std::clamp(hz, 10.0f, 5000.0f) / (2.0f * WavFile::kRate));
    for (int pass = 0; pass < 2; ++pass) {
        low_ += f * band_;
        high_ = in - low_ - damping_ * band_;
        band_ += f * high_;
    }
}

}  // namespace soundgen
