#pragma once
#include <string>

namespace ct {

class Prefs;

// Tells the player, once per run and for a few seconds, that progress cannot be saved: from the
// first frame when the session may save nothing (another copy holds the data folder), else at
// the first save that fails. Otherwise it is only a log line they never see.
class SaveNotice {
public:
    static constexpr double kShownSeconds = 8.0;

    // The text to show at time `now` (seconds), "" when nothing is shown.
    std::string text(const Prefs& prefs, double now);
    // Between ImGui::NewFrame and ImGui::Render.
    void draw(const Prefs& prefs, double now);

private:
    bool shown_ = false;
    double since_ = 0;
    std::string message_;
};

}  // namespace ct
