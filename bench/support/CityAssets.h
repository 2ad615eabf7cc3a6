#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace ct::bench {

// The shipped assets: $CROAKTOWN_ASSETS, else the assets folder found
// upwards from the working directory.
inline std::string cityAssets() {
    if (const char* a = std::getenv("CROAKTOWN_ASSETS")) return a;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path d = fs::current_path(ec); !d.empty(); d = d.parent_path()) {
        if (fs::exists(d / "assets" / "scenes" / "GamePlay.json", ec))
            return (d / "assets").string();
        if (d == d.root_path()) break;
    }
    return "assets";
}

// A quiet engine on the shipped assets, as every city benchmark starts one.
inline EngineConfig cityConfig() {
    EngineConfig c;
    c.echoLog = false;
    c.assetsDir = cityAssets();
    return c;
}

}  // namespace ct::bench
