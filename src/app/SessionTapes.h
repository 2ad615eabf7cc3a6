#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/replay/Recording.h"

namespace ct {

class Engine;
class TapeRecorder;
class TapeReplayer;

// The program's side of recordings: files in and out, the replay without a
// window, the developer key's file.
namespace SessionTapes {

// Which program made a recording.
std::string buildId();

// The recording in `path`, or nothing after saying on stderr why it cannot be played.
std::optional<Recording> load(const std::string& path);

// Writes the session; says where and how big on `out`, or why not on stderr.
bool save(const Recording& rec, const std::string& path, std::ostream& out);

// The developer key: the session so far into a new file of `dataDir`/recordings
// (the working folder without a data folder). Returns the line to show.
std::string keep(const TapeRecorder& recorder, const std::string& dataDir);

// Runs the recording's frames as fast as they go (up to `until` when given,
// then the console reads `commands`), prints the outcome. The exit code: 0
// when the replay reached the recorded hash (or stopped at `until`), 1 when not.
int replayHeadless(Engine& engine, TapeReplayer& replayer, std::optional<long> until,
                   const std::function<void()>& commands, std::ostream& out);

// After the window's replay: the outcome, printed; the exit code as above.
int report(TapeReplayer& replayer, double seconds, std::ostream& out);

}  // namespace SessionTapes

}  // namespace ct
