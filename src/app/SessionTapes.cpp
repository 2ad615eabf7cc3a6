/*
 * Moves recordings between files and the engine, and turns a replay into printed lines and an exit
 * code. load and save catch the exceptions of Recording and answer with nullopt or false after a
 * line on stderr, so callers test a result and need no try block. keep hands a live recorder's
 * snapshot to save. replayHeadless steps the replayer itself, then either opens the console or
 * goes on to report; report calls finish, so it belongs after the last step.
 */
#include "app/SessionTapes.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/replay/TapeBytes.h"
#include "platform/replay/TapeRecorder.h"
#include "platform/replay/TapeReplayer.h"

#ifndef CROAKTOWN_BUILD
// Must be a string literal, since buildId() joins it to its prefix at compile time.
#define CROAKTOWN_BUILD "unknown"
#endif

namespace ct::SessionTapes {

std::string buildId() { return "croaktown " CROAKTOWN_BUILD; }

std::optional<Recording> load(const std::string& path) {
    try {
        Recording rec = Recording::read(path);
        // Another build only earns a warning; the recording is still returned and played.
        if (rec.header.build != buildId())
            std::cerr << "croaktown: " << path << " was recorded by " << rec.header.build
                      << "; this is " << buildId() << ", so the replay may part from it\n";
        return rec;
    } catch (const TapeFileError& e) {
        std::cerr << "croaktown: " << path << " cannot be replayed: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "croaktown: " << e.what() << "\n";
    }
    return std::nullopt;
}

namespace {

// "9 keys, 4 pointer, 2 axes...": what the session was fed, in a few words.
std::string inputs(const Recording& rec) {
    using Kind = TapeEntry::Kind;
    int keys = 0, pointer = 0, axes = 0, presses = 0, lines = 0, other = 0;
    auto count = [&](const TapeEntry& e) {
        switch (e.kind) {
            case Kind::KeyDown:
            // Down and up each count, so one key tapped once adds 2.
            case Kind::KeyUp:
                ++keys;
                break;
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
            case Kind::Hover:
            case Kind::Place:
            case Kind::Scroll:
            case Kind::PointerLock:
                ++pointer;
                break;
            case Kind::Hold:
            case Kind::Release:
            case Kind::PadAxis:
                ++axes;
                break;
            case Kind::Press:
                ++presses;
                break;
            case Kind::Line:
                ++lines;
                break;
            // Kinds not named above land here, so the six counts add up to the number of entries.
            default:
                ++other;
        }
    };
    for (const TapeFrame& f : rec.frames)
        for (const TapeEntry& e : f.entries) count(e);
    // These entries sit outside the frames, so the loop above misses them.
    for (const TapeEntry& e : rec.trailing) count(e);
    return std::to_string(keys) + " key, " + std::to_string(pointer) + " pointer, " +
           std::to_string(axes) + " axis, " + std::to_string(presses) + " press, " +
           std::to_string(lines) + " console and " + std::to_string(other) + " other inputs";
}

}  // namespace

bool save(const Recording& rec, const std::string& path, std::ostream& out) {
    try {
        rec.write(path);
    } catch (const std::exception& e) {
        std::cerr << "croaktown: the recording was not kept: " << e.what() << "\n";
        return false;
    }
    std::error_code ec;
    // With the error_code overload a failed size query does not throw: the line shows 0 bytes and
    // the save still counts as done.
    const auto bytes = std::filesystem::file_size(path, ec);
    out << "record: " << rec.frames.size() << " frames, " << (ec ? 0 : bytes) << " bytes, "
        << inputs(rec) << "; in " << path << ", hash " << rec.finalHash << std::endl;
    return true;
}

std::string keep(const TapeRecorder& recorder, const std::string& dataDir) {
    namespace fs = std::filesystem;
    const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir) / "recordings";
    std::error_code ec;
    // An existing folder is no error here. A failure is not tested at this point; what decides the
    // answer is whether save can write the file.
    fs::create_directories(dir, ec);
    // The format below gives 8 digits, a dash and 6 digits, so 15 characters and the terminator
    // fit.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string path = (dir / ("session-" + std::string(stamp) + ".ctrec")).string();
    // The recorder stays in use after this, so a snapshot is written and not its final result.
    const Recording rec = recorder.snapshot();
    if (!save(rec, path, std::cout)) return "the session could not be kept in " + path;
    return "the session so far is kept in " + path;
}

int report(TapeReplayer& replayer, double seconds, std::ostream& out) {
    const TapeReplayer::Outcome o = replayer.finish();
    for (const std::string& l : TapeReplayer::describe(o, replayer.framesDone())) out << l << "\n";
    char line[128];
    // For 600 frames of 1/60 s replayed in half a second this reads "0.50 s of wall time for 10.0
    // s of game".
    std::snprintf(line, sizeof line, "replay: %.2f s of wall time for %.1f s of game", seconds,
                  [&] {
                      double t = 0;
                      // Sums only the frames that were played, so a replay that ended early is not
                      // credited with the whole recording's length.
                      for (size_t i = 0; i < replayer.framesDone(); ++i)
                          t += replayer.recording().frames[i].dt;
                      return t;
                  }());
    out << line << std::endl;
    return o.equal ? 0 : 1;
}

int replayHeadless(Engine& engine, TapeReplayer& replayer, std::optional<long> until,
                   const std::function<void()>& commands, std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    // Clamped to the recording: 500 asked of 300 frames stops at 300, and 0 runs none.
    const size_t stop = until ? std::min(static_cast<size_t>(*until), replayer.frameCount())
                              : replayer.frameCount();
    // The body is empty because step() does the work in the condition. The count is tested first,
    // so no frame past the stop is run; the quit request is tested last, after the frame that may
    // have raised it.
    while (replayer.framesDone() < stop && replayer.step() && !engine.app().quitRequested()) {
    }
    // Read before report, so finishing and printing are not counted as replay time.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A replay stopped on request is not judged: report is skipped and the code is 0.
    if (until) {
        out << "replay: stopped at frame " << replayer.framesDone() << " of "
            << replayer.frameCount() << "; the console is open" << std::endl;
        engine.setTape(nullptr);  // what the console runs now is no longer the recording
        commands();
        return 0;
    }
    return report(replayer, seconds, out);
}

}  // namespace ct::SessionTapes
