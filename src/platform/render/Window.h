#pragma once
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
};

// Opens the game window and runs the frame loop until the window closes or
// the game quits. Returns the process exit code.
int runWindowed(Engine& engine, Console& console, const WindowOptions& opts);

}  // namespace ct
