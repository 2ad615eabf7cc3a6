#pragma once
#include <deque>
#include <string>

namespace ct {

class Console;
class Engine;

// The developer overlay: the command console in a window (backquote or F1)
// and the frame statistics (F3).
class DevOverlay {
public:
    explicit DevOverlay(Console& console);

    bool consoleOpen() const { return consoleOpen_; }
    void toggleConsole() {
        consoleOpen_ = !consoleOpen_;
        focusInput_ = consoleOpen_;
    }
    bool statsOpen() const { return statsOpen_; }
    void toggleStats() { statsOpen_ = !statsOpen_; }

    struct Timings {
        double frameMs = 0, updateMs = 0, renderMs = 0;
        int shapes = 0, partsDrawn = 0, drawCalls = 0, uiElements = 0;
    };
    // Between ImGui::NewFrame and ImGui::Render.
    void draw(Engine& engine, const Timings& t);

    // Runs one console line and keeps it and its answer in the scrollback.
    void submit(const std::string& line);
    const std::deque<std::string>& scrollback() const { return lines_; }

private:
    Console& console_;
    std::deque<std::string> lines_;
    std::deque<std::string> history_;
    int historyPos_ = -1;
    char input_[512] = {};
    bool consoleOpen_ = false;
    bool statsOpen_ = false;
    bool focusInput_ = false;
    bool scrollDown_ = false;
};

}  // namespace ct
