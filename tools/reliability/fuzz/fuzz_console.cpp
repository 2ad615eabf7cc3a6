// Console lines, one per line of the input, against the gameplay scene, as a tester or a script
// would type them.
#include <cstdint>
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

std::unique_ptr<Engine> engine;
std::unique_ptr<Console> console;
int runs = 0;

void freshScene() {
    console->execute("load GamePlay");
    engine->log().clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAll();
    EngineConfig cfg;
    cfg.assetsDir = fuzz::assetsDir();
    cfg.echoLog = false;
    cfg.seed = 1;
    engine = std::make_unique<Engine>(cfg);
    console = std::make_unique<Console>(*engine);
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
        console->execute(line);
    }
    // Lines change the scene; start over now and then so the state stays near a real game.
    if (++runs % 200 == 0 || engine->app().quitRequested()) freshScene();
    engine->log().clear();
    return 0;
}
