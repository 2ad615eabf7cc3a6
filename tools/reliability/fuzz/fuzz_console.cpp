// Console lines, one per line of the input, against the gameplay scene, as a tester or a script
// would type them.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/modules/Modules.h"
#include "fuzz/FuzzAssets.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/input/InputConsole.h"
#include "platform/sdk/SdkConsole.h"
#include "platform/ui/UiConsole.h"

using namespace ct;

namespace {

std::unique_ptr<Engine> theEngine;
std::unique_ptr<Console> console;
int runs = 0;

// Lines that run the city for more than a second of game time (until's default is a minute)
// would make each run take seconds; their parsing is the same with a short time.
bool runsLong(const std::string& line) {
    std::istringstream words(line);
    std::string first, word, last;
    words >> first;
    while (words >> word) last = word;
    if (first != "until" && first != "wait" && first != "frames") return false;
    char* end = nullptr;
    const double n = std::strtod(last.c_str(), &end);
    if (last.empty() || *end != '\0' || !(n >= 0)) return first == "until";
    return first == "frames" ? n > 60 : n > 1;
}

void freshScene() {
    console->execute("load GamePlay");
    theEngine->log().clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAll();
    EngineConfig cfg;
    cfg.assetsDir = fuzz::assetsDir();
    cfg.echoLog = false;
    cfg.seed = 1;
    theEngine = std::make_unique<Engine>(cfg);
    console = std::make_unique<Console>(*theEngine);
    installSdkCommands(*console);
    installInputCommands(*console);
    installUiCommands(*console);
    freshScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        // Quitting would end every later run; the quit path has its own tests.
        if (line.find("quit") != std::string::npos) continue;
        if (runsLong(line)) continue;
        console->execute(line);
    }
    // Lines change the scene; start over now and then so the state stays near a real game.
    if (++runs % 200 == 0 || theEngine->app().quitRequested()) freshScene();
    theEngine->log().clear();
    return 0;
}
