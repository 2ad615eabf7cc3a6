// A scene file as the game reads it from its assets: parsed, checked, built, then a few frames
// run so its scripts wake and start.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/modules/Modules.h"
#include "fuzz/FuzzAssets.h"
#include "platform/core/Engine.h"

namespace fs = std::filesystem;
using namespace ct;

namespace {

std::unique_ptr<Engine> theEngine;
fs::path sceneFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAll();
    // A private assets folder: the real templates, sounds and meshes, and a scenes folder with
    // the real scenes beside the one being fuzzed, so scene changes still find their files.
    const fs::path real = fuzz::assetsDir();
    const fs::path dir =
        fs::temp_directory_path() / ("ct-fuzz-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(real)) {
        if (e.path().filename() == "scenes") continue;
        std::error_code ec;
        fs::create_symlink(e.path(), dir / e.path().filename(), ec);
    }
    for (const auto& e : fs::directory_iterator(real / "scenes")) {
        std::error_code ec;
        fs::create_symlink(e.path(), dir / "scenes" / e.path().filename(), ec);
    }
    sceneFile = dir / "scenes" / "Fuzzed.json";
    EngineConfig cfg;
    cfg.assetsDir = dir.string();
    cfg.echoLog = false;
    cfg.seed = 1;
    theEngine = std::make_unique<Engine>(cfg);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(sceneFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (theEngine->loadScene("Fuzzed")) {
        theEngine->frame();  // the scene comes in at the end of this frame
        theEngine->frame();
        theEngine->frame();
    }
    theEngine->log().clear();
    return 0;
}
