/*
 * Draws the developer windows with ImGui once a frame and runs the commands typed into them.
 * draw() lays out the statistics, then the console; when Enter ends the input line it hands the
 * text to submit(), which runs it through the Console and appends both command and answer to the
 * scrollback. By then the scrollback of this frame is already laid out, so the answer shows on the
 * next one. Flags carry requests between calls: submit() asks for a scroll to the bottom, and the
 * next visible console draw does it and clears the flag.
 */
#include "platform/render/DevOverlay.h"

#include <cstring>

#include <imgui.h>

#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct {

namespace {

// Each submit() adds two entries, so this keeps the last 1000 commands with their answers.
constexpr size_t kMaxLines = 2000;
constexpr size_t kMaxHistory = 100;

}  // namespace

DevOverlay::DevOverlay(Console& console) : console_(console) {}

void DevOverlay::submit(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    // draw() knows a command by this "> " prefix.
    lines_.push_back("> " + line);
    lines_.push_back(console_.execute(line));
    while (lines_.size() > kMaxLines) lines_.pop_front();
    // Only a repeat of the newest entry is dropped: a, a, b, a is kept as a, b, a.
    if (history_.empty() || history_.back() != line) history_.push_back(line);
    while (history_.size() > kMaxHistory) history_.pop_front();
    // -1 means no entry is being browsed; an old index could point at another entry after the
    // trimming above.
    historyPos_ = -1;
    scrollDown_ = true;
}

void DevOverlay::draw(Engine& engine, const Timings& t) {
    if (statsOpen_) {
        // Under the health bar and clear of the timer at the top centre.
        ImGui::SetNextWindowPos({10, ImGui::GetIO().DisplaySize.y * 0.1f}, ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.6f);
        ImGui::Begin("##stats", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav);
        int objects = 0;
        engine.forEachObject([&](GameObject&) { ++objects; });
        ImGui::Text("frame %.2f ms (%.0f fps)", t.frameMs,
                    t.frameMs > 0 ? 1000.0 / t.frameMs : 0.0);
        ImGui::Text("update %.2f ms (scripts, physics, animation)  render %.2f ms", t.updateMs,
                    t.renderMs);
        ImGui::Text("objects %d  shapes %d", objects, t.shapes);
        if (PhysicsWorld* pw = PhysicsWorld::find())
            ImGui::Text("physics steps %llu  contacts %zu",
                        static_cast<unsigned long long>(pw->stepCount()), pw->contactCount());
        ImGui::Text("parts drawn %d  draw calls %d  ui %d", t.partsDrawn, t.drawCalls,
                    t.uiElements);
        ImGui::Text("scene %s  time scale %.2f", engine.sceneName().c_str(), engine.timeScale());
        ImGui::End();
    }
    if (!consoleOpen_) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({display.x * 0.05f, display.y * 0.2f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({display.x * 0.6f, display.y * 0.5f}, ImGuiCond_FirstUseEver);
    // ImGui wants End() even when Begin() returns false for a collapsed window. The close button
    // clears consoleOpen_.
    if (!ImGui::Begin("Console", &consoleOpen_)) {
        ImGui::End();
        return;
    }
    // Room for the input row; the negative child height below leaves this much free under the
    // scrollback.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("##scroll", {0, -footer}, false, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& l : lines_) {
        const bool command = l.rfind("> ", 0) == 0;
        const bool failed = l.find("\"ok\":false") != std::string::npos;
        if (command)
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(150, 200, 255, 255));
        else if (failed)
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 130, 120, 255));
        ImGui::TextUnformatted(l.c_str());
        if (command || failed) ImGui::PopStyleColor();
    }
    // Has to follow the last line, because it scrolls to the current layout position.
    if (scrollDown_) ImGui::SetScrollHereY(1.0f);
    scrollDown_ = false;
    ImGui::EndChild();

    auto callback = [](ImGuiInputTextCallbackData* d) -> int {
        auto* self = static_cast<DevOverlay*>(d->UserData);
        if (d->EventFlag != ImGuiInputTextFlags_CallbackHistory || self->history_.empty()) return 0;
        const int n = static_cast<int>(self->history_.size());
        // With three entries, Up goes from -1 to 2, 1, 0 and stays there; Down goes from 0 to 1, 2
        // and then -1, an empty line.
        if (d->EventKey == ImGuiKey_UpArrow)
            self->historyPos_ =
                self->historyPos_ < 0 ? n - 1 : (self->historyPos_ > 0 ? self->historyPos_ - 1 : 0);
        else if (d->EventKey == ImGuiKey_DownArrow && self->historyPos_ >= 0)
            self->historyPos_ = self->historyPos_ + 1 < n ? self->historyPos_ + 1 : -1;
        d->DeleteChars(0, d->BufTextLen);
        if (self->historyPos_ >= 0) d->InsertChars(0, self->history_[self->historyPos_].c_str());
        return 0;
    };
    ImGui::PushItemWidth(-1);
    // Focus goes to the next widget, so this must come before InputText.
    if (focusInput_) ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
    if (ImGui::InputText("##line", input_, sizeof input_,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                         callback, this)) {
        submit(input_);
        input_[0] = '\0';
        focusInput_ = true;
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

}  // namespace ct
