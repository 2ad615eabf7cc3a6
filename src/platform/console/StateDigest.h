#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Fnv1a.h"

namespace ct {

class Engine;

// A digest of what a run leaves behind: the scene tree (paths, active flags,
// rounded positions, every reflected field), the preferences, the run-wide
// globals and the clock. Equal runs give equal digests.
class StateDigest {
public:
    static std::string of(Engine& engine);

private:
    void add(const std::string& s);
    void add(double d, double step);
    Fnv1a h_;
};

}  // namespace ct
