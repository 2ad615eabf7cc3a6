#pragma once
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ct {

// The settings page over the main menu and the pause panel: a row per
// setting of GameSettings (lower, raise or switch it), a row per action of
// KeyBindings (press its button, then the new key), a reset of the keys and a
// line that says what happened. Everything takes effect and is stored at once.
//
// In the "Box" under `panel` the page writes the texts "<setting>/Label" and
// "<setting>/Value", "Key_<action>/Label" and "Key_<action>/KeyBtn/Label",
// and "Message". `controlsText`, when set, is the controls page's keyboard
// line, written from the keys in force.
class SettingsPage : public Component {
public:
    Ref<GameObject> panel;
    Ref<Text> controlsText;
    Ref<Text> gunHint;  // the HUD's "Q / R: change weapon", from the keys in force

    static void reflect(TypeBuilder<SettingsPage>& t);

    void start() override;
    void update() override;

    void openSettings();
    void closeSettings();
    void lower(const std::string& setting);
    void raise(const std::string& setting);
    void toggle(const std::string& setting);
    // The next key pressed goes to `action`; Esc keeps the key it had.
    void captureKey(const std::string& action);
    void resetKeys();

    bool isOpen() const;
    const std::string& capturing() const { return capturing_; }
    const std::string& message() const { return message_; }
    // The page on screen took Esc this frame, or holds it (the main menu's
    // back key then leaves the exit question alone).
    static bool tookBackKey();
    // The controls page's keyboard line for the keys in force.
    static std::string keyboardLine();

private:
    void step(const std::string& setting, int direction);
    void say(std::string text);
    void refresh();
    void holdNavigation(bool hold);
    GameObject* part(const std::string& path) const;

    std::string capturing_;
    uint64_t captureFrame_ = 0;
    std::set<std::string> chooser_;  // keys down in that frame when the capture began
    uint64_t closedFrame_ = ~uint64_t(0);
    std::string swallowUp_;  // the key that ended a capture: its release closes nothing
    std::string message_;
};

}  // namespace ct
