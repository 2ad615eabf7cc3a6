/*
 * Decides whether a warning about unsaved progress is due and paints it as an ImGui window near
 * the top of the screen. draw() asks text() on each call, and text() latches the first cause it
 * meets with its start time, so the wording stays fixed while the clock runs. Both take the time
 * from the caller, which must pass one rising clock in seconds.
 */
#include "platform/render/SaveNotice.h"

#include <imgui.h>

#include "platform/prefs/Prefs.h"

namespace ct {

std::string SaveNotice::text(const Prefs& prefs, double now) {
    if (!shown_ && !prefs.refusal().empty()) {
        // Known from the start (another copy holds the folder): say so before anything is lost.
        shown_ = true;
        since_ = now;
        message_ = "Your progress will not be saved: " + prefs.refusal();
    } else if (!shown_ && prefs.lastSaveFailed()) {
        shown_ = true;
        since_ = now;
        message_ = "Your progress cannot be saved (" + prefs.saveError() + ")";
    }
    // The latch is not cleared, so once the 8 seconds are over this stays empty, even if later
    // saves fail too.
    if (!shown_ || now - since_ > kShownSeconds) return "";
    return message_;
}

void SaveNotice::draw(const Prefs& prefs, double now) {
    const std::string t = text(prefs, now);
    if (t.empty()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({display.x * 0.5f, display.y * 0.08f}, ImGuiCond_Always, {0.5f, 0.0f});
    ImGui::SetNextWindowSizeConstraints({0, 0}, {display.x * 0.8f, display.y * 0.5f});
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##savenotice", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 200, 90, 255));
    ImGui::PushTextWrapPos(display.x * 0.75f);
    ImGui::TextUnformatted(t.c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::End();
}

}  // namespace ct
