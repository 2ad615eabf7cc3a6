#pragma once
#include <cstddef>
#include <vector>

namespace soundgen {

// A clip being mixed. A looping track wraps what is written past its end back
// to its start, so a note ringing over the seam is heard at the top of the loop
// and the loop has no click.
class Track {
public:
    Track(float seconds, bool loop = false);
    static Track ofSamples(size_t samples, bool loop);

    size_t size() const { return s_.size(); }
    float seconds() const;
    // Adds to the sample at `i` (wrapped when looping, dropped past the end otherwise).
    void add(size_t i, float v);
    float& operator[](size_t i) { return s_[i]; }

    // Gentle saturation: loud parts round off instead of clipping.
    void saturate(float drive);
    // Removes any offset from zero, then scales so the loudest sample is `peak`.
    void normalize(float peak);
    // Short fades at both ends so a one-shot starts and stops without a click.
    void fadeEdges(float inSeconds, float outSeconds);
    const std::vector<float>& samples() const { return s_; }

private:
    std::vector<float> s_;
    bool loop_;
};

}  // namespace soundgen
