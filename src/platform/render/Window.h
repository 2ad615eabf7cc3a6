#pragma once
#include <functional>
#include <string>

namespace ct {

class Engine;
class Console;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshot;  // path: render `frames` frames, save a PNG and exit
    int frames = 0;
    std::string fontPath;  // empty: the installed DejaVu Sans
    // Frames from elsewhere (a replay): run instead of the clock and the player's input,
    // until it returns false; then the window closes, or with holdAfterDrive stays on that
    // frame with the console open.
    std::function<bool()> drive;
    bool holdAfterDrive = false;
    // F8: keep the session so far; returns the line to show.
    std::function<std::string()> onKeepKey;
};

// Opens the game window and runs the frame loop until the window closes or
// the game quits. Returns the process exit code.
int runWindowed(Engine& engine, Console& console, const WindowOptions& opts);

}  // namespace ct
