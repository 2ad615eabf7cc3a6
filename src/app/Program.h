#pragma once
#include <fstream>
#include <iosfwd>

#include "app/Options.h"

namespace ct {

class Engine;
class Console;
class TapeRecorder;
class TapeReplayer;
struct WindowOptions;

// One run of the game: the engine, the console and the chosen front end
// (headless commands, the autoplay demo, or the window).
class Program {
public:
    explicit Program(Options options) : opts_(std::move(options)) {}
    // The process exit code.
    int run();

private:
    // The session from its start scene on (the intro, --scene, the bot), recorded or not.
    int play(Engine& engine, Console& console, std::ifstream& script, TapeRecorder* recorder);
    int replay(Engine& engine, Console& console, TapeReplayer& replayer, std::ifstream& script);
    int headless(Engine& engine, Console& console, std::istream& in);
    int windowed(Engine& engine, Console& console, TapeRecorder* recorder);
    WindowOptions windowOptions(Engine& engine) const;

    Options opts_;
};

}  // namespace ct
