// citygen: writes the city into the GamePlay scene and bakes the scene's
// navigation mesh. Reads the scene as it is now, replaces only "/City" and
// moves the mission's objects to their places, then writes both files at once.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CityGenerator.h"
#include "ScenePatch.h"
#include "SceneWriter.h"
#include "platform/nav/NavMeshBuilder.h"

namespace fs = std::filesystem;

namespace {

// Writes the bytes to a ".tmp" file beside the target and renames it over the target at the end,
// so the old file stays whole until the new one is complete. On failure it returns false with the
// reason in `error`.
bool writeAtomically(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // A failure here is not reported: if the folder is still missing, opening the temporary file
    // below fails and says so.
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
            return false;
        }
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing pushes the buffered bytes out now, so a full disk shows up here and not in the
        // destructor, which could not report it.
        if (!out.flush()) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        // The message is built before the removal, which reuses `ec` and would overwrite the
        // reason the rename failed.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Returns 2 so that main can return the call directly; failures of the work itself return 1.
int usage() {
    std::cerr
        << "usage: citygen [--scene FILE] [--nav FILE]\n"
           "  --scene FILE  scene to patch (default: assets/scenes/GamePlay.json of the source "
           "tree)\n"
           "  --nav FILE    baked navigation mesh to write (default: assets/nav/GamePlay.nav)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = fs::path(CROAKTOWN_SOURCE_DIR) / "assets";
    fs::path scenePath = assets / "scenes" / "GamePlay.json";
    fs::path navPath = assets / "nav" / "GamePlay.nav";
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // An option needs a value after it: a lone "--nav" at the end fails this check and gets
        // the usage text.
        if ((a == "--scene" || a == "--nav") && k + 1 < argc) {
            (a == "--scene" ? scenePath : navPath) = argv[++k];
        } else {
            return usage();
        }
    }

    std::ifstream in(scenePath, std::ios::binary);
    if (!in) {
        std::cerr << "citygen: cannot read " << scenePath.string() << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    citygen::Json doc;
    try {
        // An empty file ends in the catch too, since empty text is not valid JSON.
        doc = citygen::Json::parse(text.str());
    } catch (const std::exception& e) {
        std::cerr << "citygen: " << scenePath.string()
                  << " is not valid JSON, left as it is: " << e.what() << "\n";
        return 1;
    }

    citygen::City city = citygen::CityGenerator().generate();
    // Problems are only printed: the run goes on and can still return 0.
    for (const auto& problem : citygen::ScenePatch::apply(doc, city))
        std::cerr << "citygen: " << problem << "\n";

    // The navigation mesh comes from the very boxes the colliders describe.
    ct::NavBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.agentRadius = 0.8f;  // paths keep clear of the walls the hero would stop at
    settings.tileSize = 128;
    std::string error;
    auto nav = ct::NavMeshBuilder::build(city.nav, settings, error);
    if (!nav) {
        std::cerr << "citygen: navigation mesh: " << error << "\n";
        return 1;
    }
    const auto navBytes = nav->toBytes();
    // main writes no file before this point, so unreadable JSON or a failed mesh build leaves both
    // as they were. The mesh goes first, and || skips the scene if that fails.
    if (!writeAtomically(navPath, std::string(navBytes.begin(), navBytes.end()), error) ||
        !writeAtomically(scenePath, citygen::SceneWriter::write(doc), error)) {
        std::cerr << "citygen: " << error << "\n";
        return 1;
    }
    std::cout << "citygen: " << city.buildings << " buildings, " << city.loops << " traffic loops, "
              << city.placements.size() << " placed objects; navigation mesh " << nav->tileCount()
              << " tiles, " << nav->polygonCount() << " polygons, " << navBytes.size()
              << " bytes\n";
    return 0;
}
