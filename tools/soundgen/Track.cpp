/*
 * Holds a clip's samples and the whole-clip processing applied to them in place. Wrapping happens
 * in add() alone; operator[] needs an index in range.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>

#include "WavFile.h"

namespace soundgen {

Track::Track(float seconds, bool loop)
    : s_(static_cast<size_t>(std::lround(seconds * WavFile::kRate)), 0.0f), loop_(loop) {}

// Sets the length exactly, with no rounding from seconds.
Track Track::ofSamples(size_t samples, bool loop) {
    Track t(0.0f, loop);
    t.s_.assign(samples, 0.0f);
    return t;
}

float Track::seconds() const { return static_cast<float>(s_.size()) / WavFile::kRate; }

void Track::add(size_t i, float v) {
    if (s_.empty()) return;
    if (loop_)
        s_[i % s_.size()] += v;
    else if (i < s_.size())
        s_[i] += v;
}

void Track::saturate(float drive) {
    const float norm = std::tanh(drive);
    for (float& v : s_) v = std::tanh(v * drive) / norm;
}

void Track::normalize(float peak) {
    // A speaker held off centre only wastes headroom: take out the offset first.
    double sum = 0.0;
    for (float v : s_) sum += v;
    const float mean = s_.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(s_.size()));
    for (float& v : s_) v -= mean;
    float top = 0.0f;
    for (float v : s_) top = std::max(top, std::fabs(v));
    // A silent or empty track has no peak to scale by.
    if (top <= 0.0f) return;
    for (float& v : s_) v *= peak / top;
}

void Track::fadeEdges(float inSeconds, float outSeconds) {
    // The fades are capped at the track's length, and the outermost samples become exactly zero.
    const size_t in = std::min(s_.size(), static_cast<size_t>(inSeconds * WavFile::kRate));
    const size_t out = std::min(s_.size(), static_cast<size_t>(outSeconds * WavFile::kRate));
    for (size_t i = 0; i < in; ++i) s_[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        s_[s_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace soundgen
