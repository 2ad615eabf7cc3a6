#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace ct {

class Engine;
class Console;

// One run of the game: the engine, the console and the chosen front end
// (headless commands, the autoplay demo, or the window).
class Program {
public:
    explicit Program(Options options) : opts_(std::move(options)) {}
    // The process exit code.
    int run();

private:
    int headless(Engine& engine, Console& console, std::istream& in);
    int windowed(Engine& engine, Console& console);

    Options opts_;
};

}  // namespace ct
