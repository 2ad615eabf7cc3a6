#include "app/Program.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/SessionTapes.h"
#include "app/StopSignals.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/modules/Modules.h"
#include "mission/Levels.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/input/InputConsole.h"
#include "platform/prefs/Prefs.h"
#include "platform/replay/TapeRecorder.h"
#include "platform/replay/TapeReplayer.h"
#include "platform/sdk/SdkConsole.h"
#include "platform/ui/UiConsole.h"
#include "state/GameSettings.h"

#if defined(CROAKTOWN_WINDOW) && __has_include("platform/render/Window.h")
#include "platform/render/Window.h"
// Needs both the build switch and the header, so a source tree without the window code still
// compiles. The conditional parts of run and windowed hang on this one name.
#define CROAKTOWN_HAS_WINDOW 1
#endif

namespace ct {

namespace {

bool sceneFileExists(const std::string& assets, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(assets) / "scenes" / (name + ".json"), ec);
}

// Runs console lines (blank ones and # comments skipped), printing each answer,
// until the input ends or something asks to quit.
void runCommands(Engine& engine, Console& console, std::istream& in) {
    std::string line;
    // Both quit flags are tested before getline, so after a quit no further line is taken and an
    // interactive input is not waited on.
    while (!console.quitRequested() && !engine.app().quitRequested() && std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF script on the line, where it would become
        // part of the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // endl flushes, so a program driving this through a pipe gets each answer before it sends
        // the next command.
        std::cout << console.execute(line) << std::endl;
    }
}

// The exit code once the engine has quit: a run whose save at quit failed did not end well.
int quitCode(Engine& engine, int code) {
    if (!engine.quitSaveFailed()) return code;
    std::cerr << "croaktown: progress was not saved at quit: " << engine.prefs().saveError()
              << "\n";
    return code == 0 ? 1 : code;
}

}  // namespace

int Program::run() {
#ifndef CROAKTOWN_HAS_WINDOW
    if (!opts_.headless) {
        std::cerr << "croaktown: this build has no window; run it with --headless or --demo\n";
        return 2;
    }
#endif
    // Open the script before anything is created, so a bad path changes nothing.
    std::ifstream script;
    if (!opts_.script.empty()) {
        script.open(opts_.script);
        if (!script) {
            std::cerr << "croaktown: cannot read script " << opts_.script << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
    }
    // A recording that cannot be played stops here too.
    std::optional<Recording> recording;
    if (!opts_.replay.empty()) {
        recording = SessionTapes::load(opts_.replay);
        if (!recording) return 1;
    }
    registerAll();
    EngineConfig cfg;
    cfg.assetsDir = opts_.assets;
    cfg.dataDir = opts_.dataDir;
    // The bot plays on a scratch store; anyone else without a folder is told each save failed.
    if (opts_.dataDir.empty() && opts_.autoplay.empty() && !recording)
        cfg.noDataDir = "no data folder is known (set HOME or XDG_DATA_HOME, or pass --data-dir)";
    cfg.seed = opts_.seed ? *opts_.seed : std::random_device{}();
    if (recording) cfg.seed = recording->header.seed;
    cfg.headless = opts_.headless;
    cfg.echoLog = !opts_.demo && opts_.autoplay.empty();  // these print their own transcript
    Engine engine(cfg);
    GameSettings::load(engine);
    Console console(engine);
    installSdkCommands(console);
    installInputCommands(console);
    installUiCommands(console);
    // Every level is checked before anything is played, so a broken level file
    // stops here with its file, level and field instead of in the middle of play.
    // Assets without a gameplay scene (a bare console) need no levels.
    if (sceneFileExists(opts_.assets, "GamePlay")) {
        try {
            levelTable(engine);
        } catch (const LevelTableError& e) {
            std::cerr << "croaktown: " << e.what() << "\n";
            return 1;
        }
    }

    if (recording) {
        TapeReplayer replayer(engine, console, std::move(*recording));
        GameSettings::load(engine);  // the keys, the look and the volumes of the recorded store
        const int code = replay(engine, console, replayer, script);
        if (!engine.app().quitRequested()) engine.quit();
        return quitCode(engine, code);
    }
    // The window always keeps its session, for the developer key; elsewhere only when asked.
    std::unique_ptr<TapeRecorder> recorder;
    if (!opts_.record.empty() || !opts_.headless)
        recorder =
            std::make_unique<TapeRecorder>(engine, SessionTapes::buildId(),
                                           !opts_.autoplay.empty() ? "autoplay " + opts_.autoplay
                                           : opts_.headless        ? "headless"
                                                                   : "window",
                                           opts_.scene);
    const int code = play(engine, console, script, recorder.get());
    if (recorder && !opts_.record.empty() &&
        !SessionTapes::save(recorder->result(), opts_.record, std::cout))
        return code == 0 ? 1 : code;
    return code;
}

int Program::play(Engine& engine, Console& console, std::ifstream& script, TapeRecorder* recorder) {
    if (!opts_.scene.empty()) {
        try {
            console.loadAndShow(opts_.scene);
        } catch (const std::exception& e) {
            std::cerr << "croaktown: " << e.what() << "\n";
            return 1;
        }
    } else if (!opts_.demo && opts_.autoplay.empty() && sceneFileExists(opts_.assets, "Intro")) {
        try {
            console.loadAndShow("Intro");
        } catch (const std::exception& e) {
            // Already on the log; the console can still look around.
            std::cerr << "croaktown: " << e.what() << "\n";
        }
    }

    if (!opts_.autoplay.empty()) {
        std::string why;
        const int code =
            AutoplayRun(engine, std::cout)
                .run(*LevelRange::parse(opts_.autoplay, why, levelTable(engine).last()),
                     opts_.fromIntro);
        engine.quit();
        return quitCode(engine, code);
    }
    if (opts_.headless) return headless(engine, console, opts_.script.empty() ? std::cin : script);
    if (!opts_.script.empty()) {
        // In the window a script sets the stage before the first frame is drawn
        // (a level, a panel, frames already run), e.g. for screenshots.
        runCommands(engine, console, script);
        if (console.quitRequested() || engine.app().quitRequested()) {
            engine.quit();
            return quitCode(engine, 0);
        }
    }
    return windowed(engine, console, recorder);
}

int Program::replay(Engine& engine, Console& console, TapeReplayer& replayer,
                    std::ifstream& script) {
    std::istream& in = opts_.script.empty() ? std::cin : script;
    if (opts_.headless) {
        StopSignals signals;
        engine.app().watchStopSignal(StopSignals::flag());
        return SessionTapes::replayHeadless(
            engine, replayer, opts_.until, [&] { runCommands(engine, console, in); }, std::cout);
    }
#ifdef CROAKTOWN_HAS_WINDOW
    WindowOptions window = windowOptions(engine);
    const auto start = std::chrono::steady_clock::now();
    int code = 0;
    bool reported = false;
    const size_t stop = opts_.until
                            ? std::min(static_cast<size_t>(*opts_.until), replayer.frameCount())
                            : replayer.frameCount();
    window.drive = [&] {
        if (replayer.framesDone() < stop && replayer.step() && replayer.framesDone() < stop)
            return true;
        if (opts_.until) {
            std::cout << "replay: stopped at frame " << replayer.framesDone() << " of "
                      << replayer.frameCount() << "; the console is open" << std::endl;
            engine.setTape(nullptr);
        } else if (!reported) {
            reported = true;
            code = SessionTapes::report(
                replayer,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                std::cout);
        }
        return false;
    };
    window.holdAfterDrive = opts_.until.has_value();
    const int windowCode = runWindowed(engine, console, window);
    return windowCode != 0 ? windowCode : code;
#else
    (void)console;
    std::cerr << "croaktown: this build has no window; run it with --headless or --demo\n";
    return 2;
#endif
}

int Program::headless(Engine& engine, Console& console, std::istream& in) {
    StopSignals signals;
    engine.app().watchStopSignal(StopSignals::flag());
    runCommands(engine, console, in);
    engine.quit();
    return quitCode(engine, 0);
}

#ifdef CROAKTOWN_HAS_WINDOW
WindowOptions Program::windowOptions(Engine& engine) const {
    WindowOptions window{};
    // The stored settings choose the window unless the command line did.
    const DisplayMode& stored = engine.app().display();
    const bool fromSettings =
        engine.app().displayRequests() > 0 && !opts_.fullscreen && !opts_.sizeGiven;
    window.fullscreen = fromSettings ? stored.fullscreen : opts_.fullscreen;
    window.width = fromSettings ? stored.width : opts_.width;
    window.height = fromSettings ? stored.height : opts_.height;
    window.screenshot = opts_.screenshot;
    window.frames = opts_.frames;
    window.fontPath = opts_.font;
    return window;
}
#endif

int Program::windowed(Engine& engine, Console& console, TapeRecorder* recorder) {
#ifdef CROAKTOWN_HAS_WINDOW
    WindowOptions window = windowOptions(engine);
    if (recorder)
        window.onKeepKey = [this, recorder] {
            return SessionTapes::keep(*recorder, opts_.dataDir);
        };
    return quitCode(engine, runWindowed(engine, console, window));
#else
    (void)engine;
    (void)console;
    (void)recorder;
    std::cerr << "croaktown: this build has no window; run it with --headless or --demo\n";
    return 2;
#endif
}

}  // namespace ct
