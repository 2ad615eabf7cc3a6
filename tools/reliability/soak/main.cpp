// croaktown_soak: the game played for hours of simulated time by the autoplay bot with a
// seeded monkey's inputs mixed in, over every scene. Run it in a sanitizer build. Exits 1 when
// a long run in levels completed none.
// usage: croaktown_soak --minutes M [--seed S] [--assets DIR] [--data-dir DIR]
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/modules/Modules.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/input/InputConsole.h"
#include "platform/sdk/SdkConsole.h"
#include "platform/ui/UiConsole.h"
#include "soak/Soak.h"

namespace fs = std::filesystem;
using namespace ct;

int main(int argc, char** argv) {
    double minutes = 10;
    uint64_t seed = 1;
    std::string assets = "assets", dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--minutes" && hasValue)
            minutes = std::atof(argv[++i]);
        else if (a == "--seed" && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--assets" && hasValue)
            assets = argv[++i];
        else if (a == "--data-dir" && hasValue)
            dataDir = argv[++i];
        else {
            std::cerr
                << "usage: croaktown_soak --minutes M [--seed S] [--assets DIR] [--data-dir DIR]\n";
            return 2;
        }
    }
    std::vector<std::string> scenes;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(assets) / "scenes", ec))
        if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
    if (scenes.empty() || !(minutes > 0)) {
        std::cerr << "croaktown_soak: no scenes in " << assets << "/scenes, or no time to play\n";
        return 2;
    }
    std::sort(scenes.begin(), scenes.end());

    registerAll();
    EngineConfig cfg;
    cfg.assetsDir = assets;
    cfg.dataDir = dataDir;
    cfg.seed = seed;
    cfg.echoLog = false;
    Engine engine(cfg);
    Console console(engine);
    installSdkCommands(console);
    installInputCommands(console);
    installUiCommands(console);
    Soak soak(engine, console, scenes, seed, std::cout);
    soak.run(minutes);
    if (soak.levelsComplete() == 0 && soak.playSeconds() >= Soak::kPlayWithoutLevelEnd) {
        std::cout << "soak: " << static_cast<long>(soak.playSeconds() / 60)
                  << " minutes in levels and no level complete: the bot no longer finishes one\n";
        return 1;
    }
    return 0;
}
