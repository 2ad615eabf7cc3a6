// A preferences store file as the game finds it at start: opened, read, saved into and opened
// again. A store that opens must hold after a save exactly what was saved.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace fs = std::filesystem;
using namespace ct;

namespace {
fs::path dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dir = fs::temp_directory_path() / ("ct-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const std::string file = (dir / "prefs.sqlite3").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Log log;
    log.setEcho(false);
    auto prefs = Prefs::open(file, log);
    auto values = prefs->all();
    values["fuzz.touched"] = static_cast<int>(size);
    prefs->setInt("fuzz.touched", static_cast<int>(size));
    const bool saved = prefs->save();
    prefs.reset();
    auto again = Prefs::open(file, log);
    if (saved && again->all() != values)
        std::abort();  // a save that said yes but kept something else
    return 0;
}
