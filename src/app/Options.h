#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace ct {

// The program's command-line options, with the defaults filled in.
struct Options {
    bool headless = false;
    bool demo = false;
    std::string script;   // empty: standard input
    std::string dataDir;  // empty: preferences in memory only
    std::string assets;
    std::string scene;  // empty: the intro, when the game has one
    std::optional<uint64_t> seed;
    std::string autoplay;       // levels for the bot to play ("1-3"); empty: none
    bool fromIntro = false;     // the bot comes in through the intro, the menu and the level choice
    std::string record;         // keep the session's inputs in this file
    std::string replay;         // play a kept session back
    std::optional<long> until;  // with replay: stop after this many frames, console open
    // Window only.
    bool fullscreen = false;
    int width = 1280, height = 720;  // the window's size in pixels (--size WxH)
    bool sizeGiven = false;          // --size was on the command line
    std::string screenshot;          // save a PNG after `frames` frames and quit
    int frames = 0;
    std::string font;

    // Parses argv. Returns an exit code when the program should stop now
    // (--help, or a bad flag after printing why), nothing otherwise.
    static std::optional<int> parse(int argc, char** argv, Options& out);

    // $XDG_DATA_HOME/croaktown, else ~/.local/share/croaktown; empty when
    // neither is known.
    static std::string defaultDataDir();
    // ./assets when it is there, else the assets folder of the source tree
    // the program was built in (found upwards from the executable).
    static std::string defaultAssets();
};

}  // namespace ct
