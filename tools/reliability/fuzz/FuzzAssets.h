#pragma once
#include <cstdlib>
#include <string>

namespace ct::fuzz {

// The game's assets: $CROAKTOWN_ASSETS, else the source tree's.
inline std::string assetsDir() {
    const char* env = std::getenv("CROAKTOWN_ASSETS");
    return env && *env ? env : CROAKTOWN_ASSETS;
}

}  // namespace ct::fuzz
