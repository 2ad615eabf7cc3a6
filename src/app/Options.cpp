/*
 * Turns the command line into a filled Options, or into an exit code when the program should stop
 * at once. Parsing writes most values straight into the caller's object. Then come the checks on
 * options that exclude or need each other, then the defaults, and last the checks that need the
 * disk: the assets folder and the level table inside it. The order matters, because the early
 * checks must see what the user typed and not what a default filled in.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include "app/autoplay/LevelRange.h"
#include "mission/LevelTable.h"

namespace ct {

namespace fs = std::filesystem;

namespace {

// Splits at the first 'x', so "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is
// not all digits. The outputs may already be changed when this returns false ("50x720" leaves 50
// in width), so the caller must not use them then.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    auto number = [](const std::string& digits, int& out) {
        // Five digits at most keep stoi from overflowing, and the digits-only test rejects signs
        // and spaces. Empty text never gets here, as the caller has ruled out an 'x' at either
        // end; stoi would throw on it.
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= 64 && out <= 16384;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

}  // namespace

// Returns nothing when the game should start, 0 after printing help and 2 for a bad command line.
// After a code is returned, out may be half filled.
std::optional<int> Options::parse(int argc, char** argv, Options& out) {
    CLI::App app{"Croaktown: an open-city action game", "croaktown"};
    uint64_t seed = 0;
    app.add_flag("--headless", out.headless, "Run without a window, reading console commands");
    app.add_option("--script", out.script,
                   "Console commands from FILE: read instead of standard input, or run before the "
                   "window's first frame")
        ->option_text("FILE");
    app.add_option("--data-dir", out.dataDir,
                   "Folder for saved state (default: the user's data home)")
        ->option_text("DIR");
    // The seed is read into a local and copied only if the option was given, so that an explicit 0
    // differs from no seed at all. The frame for --until works the same way.
    auto* seedOpt =
        app.add_option("--seed", seed, "Seed for the game's randomness")->option_text("N");
    app.add_option("--scene", out.scene, "Start in this scene instead of the intro")
        ->option_text("NAME");
    app.add_option("--assets", out.assets, "Read scenes and templates from DIR")
        ->option_text("DIR");
    app.add_flag("--demo", out.demo, "Play a short unattended demo without a window");
    app.add_option("--autoplay", out.autoplay,
                   "Let a bot play these levels headless and print what happens")
        ->option_text("LEVELS");
    app.add_flag("--from-intro", out.fromIntro,
                 "With --autoplay: start at the intro and reach each level through the menus");
    app.add_option("--record", out.record,
                   "Keep every input of the session, by frame, in FILE (see README)")
        ->option_text("FILE");
    app.add_option("--replay", out.replay,
                   "Play a recorded session back and compare its final hash")
        ->option_text("FILE");
    long until = 0;
    auto* untilOpt =
        app.add_option("--until", until, "With --replay: stop after FRAME frames, console open")
            ->option_text("FRAME")
            ->check(CLI::Range(0L, 1000000000L));
    app.add_flag("--fullscreen", out.fullscreen, "Open the window full screen (F11 toggles)");
    std::string size;
    app.add_option("--size", size, "The window's size in pixels (default 1280x720)")
        ->option_text("WxH");
    app.add_option("--screenshot", out.screenshot,
                   "Save a PNG of the window after --frames frames, then quit")
        ->option_text("FILE");
    app.add_option("--frames", out.frames, "Frames to run before the screenshot (default 60)")
        ->option_text("N")
        ->check(CLI::Range(0, 1000000));
    app.add_option("--font", out.font, "TrueType font for the HUD (default: DejaVu Sans)")
        ->option_text("FILE");
    // CLI11 reports --help by throwing as well, with exit code 0. Its various error codes all
    // become 2 here.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help or the reason
        return code == 0 ? 0 : 2;
    }
    if (seedOpt->count()) out.seed = seed;
    if (untilOpt->count()) out.until = until;
    if (out.until && out.replay.empty()) {
        std::cerr << "--until: only with --replay FILE\n";
        return 2;
    }
    if (!out.replay.empty()) {
        // The start comes from the recording: nothing else may set it.
        const char* clash = !out.record.empty()     ? "--record"
                            : !out.autoplay.empty() ? "--autoplay"
                            : out.demo              ? "--demo"
                            : seedOpt->count()      ? "--seed"
                            : !out.scene.empty()    ? "--scene"
                            : !out.dataDir.empty()  ? "--data-dir"
                                                    : nullptr;
        if (clash) {
            std::cerr << "--replay: " << clash
                      << " cannot be given too; the recording holds the start\n";
            return 2;
        }
    }
    if (!size.empty() && !parseSize(size, out.width, out.height)) {
        std::cerr << "--size: expected WIDTHxHEIGHT, each 64 to 16384 pixels (for example "
                     "1280x720), got '"
                  << size << "'\n";
        return 2;
    }
    // Tells a size the user asked for from the default, even when the numbers are equal.
    out.sizeGiven = !size.empty();
    // Comes before the --from-intro check, so --demo --from-intro passes with levels 1 to 3. The
    // choice of data folder further down also relies on the levels being filled in by now.
    if (out.demo && out.autoplay.empty()) out.autoplay = "1-3";
    if (out.fromIntro && out.autoplay.empty()) {
        std::cerr << "--from-intro: only with --autoplay LEVELS or --demo\n";
        return 2;
    }
    if (!out.autoplay.empty() || out.demo) out.headless = true;
    // Zero counts as not given, so --frames 0 with --screenshot also runs 60 frames.
    if (!out.screenshot.empty() && out.frames == 0) out.frames = 60;
    // The bot plays on a store in memory unless told where: a demo never
    // touches the player's saved progress.
    if (out.dataDir.empty() && out.autoplay.empty() && out.replay.empty())
        out.dataDir = defaultDataDir();
    // Noted before the default goes in, because afterwards the two cases look alike and the error
    // message below differs between them.
    const bool assetsGiven = !out.assets.empty();
    if (!assetsGiven) out.assets = defaultAssets();
    // Without its folder the game would run with no scene at all and look like it worked.
    std::error_code ec;
    // With an error code passed in, a path that cannot be read counts as no folder instead of
    // throwing.
    if (!fs::is_directory(out.assets, ec)) {
        if (assetsGiven)
            std::cerr << "--assets: no folder " << out.assets << "\n";
        else
            std::cerr << "croaktown: no assets folder found; pass --assets DIR\n";
        return 2;
    }
    // Checks the level text against the last level in the table, so a bad range stops here and not
    // in the middle of a run. The parsed range is dropped; out.autoplay stays as text. The table
    // lies in the assets folder, so that folder must have been settled first.
    if (!out.autoplay.empty()) {
        std::string why;
        try {
            const int last = LevelTable::load(out.assets + "/levels.json").last();
            if (!LevelRange::parse(out.autoplay, why, last)) {
                std::cerr << "--autoplay: " << why << "\n";
                return 2;
            }
        } catch (const LevelTableError& e) {
            std::cerr << "croaktown: " << e.what() << "\n";
            return 2;
        }
    }
    return std::nullopt;
}

// Only builds a path and creates nothing. HOME=/home/user gives /home/user/.local/share/croaktown;
// with neither variable usable the result is empty.
std::string Options::defaultDataDir() {
    // Relative XDG paths are to be ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/')
        return (fs::path(x) / "croaktown").string();
    if (const char* h = std::getenv("HOME"); h && h[0])
        return (fs::path(h) / ".local" / "share" / "croaktown").string();
    return "";
}

// Tries the working directory first, then climbs from the program's own folder: for
// /src/game/build/croaktown it looks in /src/game/build, then /src/game, and so on, stopping short
// of the root. A folder on the way counts only if it holds both assets/scenes and CMakeLists.txt.
std::string Options::defaultAssets() {
    std::error_code ec;
    if (fs::is_directory("assets", ec)) return fs::absolute("assets", ec).string();
    // This link exists on Linux; where it cannot be read, the error code is set and the climb is
    // skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (fs::path d = exe.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path())
            if (fs::is_directory(d / "assets" / "scenes", ec) &&
                fs::exists(d / "CMakeLists.txt", ec))
                return (d / "assets").string();
    // Nothing was found, yet a name is still returned; parse then finds no such folder and prints
    // the message.
    return "assets";
}

}  // namespace ct
