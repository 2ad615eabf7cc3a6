#pragma once

namespace soundgen {

// A state-variable filter (Chamberlin): low, band and high pass from one
// state, with a cutoff that may change every sample for sweeps.
class Filter {
public:
    explicit Filter(float resonance = 0.7f) : damping_(1.0f / resonance) {}
    // Feeds one sample at cutoff `hz`; read the outputs afterwards.
    void step(float in, float hz);
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float damping_;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

}  // namespace soundgen
