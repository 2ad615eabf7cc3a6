#pragma once
#include "Track.h"

namespace soundgen {

// The background music: ten bars of a slow gangster-funk groove (bass line,
// drums, chord stabs and a whistle lead) that loop without a seam.
class FunkLoop {
public:
    static constexpr int kBpm = 98;  // a sixteenth is exactly 3375 samples at 22050 Hz
    static constexpr int kBars = 10;
    static Track render();
};

}  // namespace soundgen
