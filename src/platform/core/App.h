#pragma once
#include <csignal>
#include <string>
#include <vector>

namespace ct {

class Log;

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

// How the window should stand: full screen, or a window of this many pixels.
struct DisplayMode {
    bool fullscreen = false;
    int width = 1280, height = 720;
    bool operator==(const DisplayMode&) const = default;
};

// Services of the application around the game: URLs, quitting, orientation.
class App {
public:
    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens http, https and the app store's scheme only, through the system
    // opener without a shell; headless runs only record it. False with an error line
    // when refused or when the opener cannot be started; only what opened is recorded.
    bool openURL(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }
    std::vector<std::string> openedSince(size_t& cursor) const;

    void setHeadless(bool h) { headless_ = h; }
    void setLog(Log* log) { log_ = log; }
    bool headless() const { return headless_; }

    ScreenOrientation orientation() const { return orientation_; }
    void setOrientation(ScreenOrientation o) { orientation_ = o; }

    // The game asks for a display mode (the settings); the window applies each
    // new request once. `displayRequests` counts them, 0 before the first.
    void requestDisplay(const DisplayMode& mode) {
        display_ = mode;
        ++displayRequests_;
    }
    const DisplayMode& display() const { return display_; }
    int displayRequests() const { return displayRequests_; }

    bool quitRequested() const { return quit_ || (stopSignal_ && *stopSignal_); }
    void markQuit() { quit_ = true; }
    // A flag a signal handler raises to end the run the way a quit does (saved at quit).
    void watchStopSignal(const volatile std::sig_atomic_t* flag) { stopSignal_ = flag; }

    static bool allowedUrl(const std::string& url);

private:
    void reapOpeners();

    std::vector<std::string> opened_;
    std::vector<int> openers_;
    Log* log_ = nullptr;  // opener processes not yet collected
    bool headless_ = true;
    bool quit_ = false;
    const volatile std::sig_atomic_t* stopSignal_ = nullptr;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    DisplayMode display_;
    int displayRequests_ = 0;
};

}  // namespace ct
