/*
 * Runs the settings page: button methods change a value or a key binding through GameSettings, and
 * say() then stores a message and redraws the texts. Rebinding spans several frames: captureKey()
 * records the action and turns the button navigator off, and update() waits for a key, binds it
 * and turns the navigator on again. A non-empty capturing_ marks that state, and closeSettings()
 * then cancels the capture instead of closing the page. Frame numbers and the swallowed key keep
 * one key press from being acted on twice.
 */
#include "services/SettingsPage.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/Canvas.h"
#include "state/GameSettings.h"

namespace ct {

void SettingsPage::reflect(TypeBuilder<SettingsPage>& t) {
    t.field("panel", &SettingsPage::panel)
        .field("controlsText", &SettingsPage::controlsText)
        .field("gunHint", &SettingsPage::gunHint)
        .method("openSettings", &SettingsPage::openSettings)
        .method("closeSettings", &SettingsPage::closeSettings)
        .method("lower", &SettingsPage::lower)
        .method("raise", &SettingsPage::raise)
        .method("toggle", &SettingsPage::toggle)
        .method("captureKey", &SettingsPage::captureKey)
        .method("resetKeys", &SettingsPage::resetKeys);
}

// Walks down from "Box" one path segment at a time: "Key_car/KeyBtn/Label" finds Key_car, then
// KeyBtn, then Label. The result is null when the panel is unset or a segment is not found, and
// refresh() skips such texts.
GameObject* SettingsPage::part(const std::string& path) const {
    GameObject* o = panel.get() ? panel->findChild("Box") : nullptr;
    size_t from = 0;
    while (o && from <= path.size()) {
        const size_t slash = path.find('/', from);
        o = o->findChild(
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return o;
}

std::string SettingsPage::keyboardLine() {
    const KeyBindings& k = KeyBindings::get();
    auto key = [&](const char* action) { return KeyBindings::displayName(k.key(action)); };
    return key("walkForward") + " " + key("walkLeft") + " " + key("walkBack") + " " +
           key("walkRight") + " or the arrow keys: walk, and drive a car\n" + key("attack") +
           ": attack    " + key("car") + ": get in or out of a car    " + key("grenade") +
           ": throw a grenade    " + key("missile") + ": fire a missile\n" + key("prevGun") +
           " and " + key("nextGun") + ": previous and next gun    " + key("aim") + ": aim    " +
           key("ok") + ": OK / next line    " + key("pause") + ": pause";
}

// Rewrites the texts from the current settings, bindings and message, so callers change the state
// first and refresh afterwards. Missing objects or Text components are passed over, which lets a
// layout leave rows out.
void SettingsPage::refresh() {
    // The page keeps its own size whatever the HUD scale, so the way back is always on screen.
    if (GameObject* box = panel.get() ? panel->findChild("Box") : nullptr) {
        // The nearest Canvas at or above the box supplies the factor, and the box takes its
        // reciprocal: a factor of 1.25 gives a scale of 0.8, and the two multiply to 1. With no
        // Canvas the scale stays 1.
        float hud = 1.0f;
        for (const GameObject* o = box; o; o = o->parent())
            if (const Canvas* c = o->getComponent<Canvas>()) {
                hud = c->hudFactor();
                break;
            }
        box->transform().setLocalScale({1.0f / hud, 1.0f / hud, 1.0f});
    }
    for (const GameSettings::Setting& s : GameSettings::table()) {
        if (GameObject* l = part(s.name + "/Label"))
            if (Text* t = l->getComponent<Text>()) t->text = s.label;
        if (GameObject* v = part(s.name + "/Value"))
            if (Text* t = v->getComponent<Text>())
                t->text = GameSettings::shown(s.name, GameSettings::get(engine(), s.name));
    }
    for (const KeyAction& a : KeyBindings::actions()) {
        if (GameObject* l = part("Key_" + a.id + "/Label"))
            if (Text* t = l->getComponent<Text>()) t->text = a.label;
        if (GameObject* l = part("Key_" + a.id + "/KeyBtn/Label"))
            if (Text* t = l->getComponent<Text>())
                t->text = capturing_ == a.id
                              ? "press a key"
                              : KeyBindings::displayName(KeyBindings::get().key(a.id));
    }
    if (GameObject* m = part("Message"))
        if (Text* t = m->getComponent<Text>()) t->text = message_;
    if (Text* c = controlsText.get()) c->text = keyboardLine();
    if (Text* g = gunHint.get()) {
        const KeyBindings& k = KeyBindings::get();
        g->text = KeyBindings::displayName(k.key("prevGun")) + " / " +
                  KeyBindings::displayName(k.key("nextGun")) + ": change weapon";
    }
}

// The message is stored first because refresh() is what copies it to the screen.
void SettingsPage::say(std::string text) {
    message_ = std::move(text);
    refresh();
}

void SettingsPage::start() { refresh(); }

bool SettingsPage::isOpen() const { return panel.get() && panel->activeInHierarchy(); }

// The closing frame counts as well: if the page closed earlier in this frame, isOpen() is already
// false though the key has been used. closedFrame_ starts at the largest 64-bit value, so a page
// that was never closed does not match.
bool SettingsPage::tookBackKey() {
    const SettingsPage* page = engine().findObjectOfType<SettingsPage>();
    return page && (page->isOpen() || page->closedFrame_ == engine().frameCount());
}

// With the navigator off, the key meant for a binding does not also work the buttons. Whatever
// ends a capture has to release the hold.
void SettingsPage::holdNavigation(bool hold) {
    if (auto* nav = engine().findObjectOfType<ButtonNavigator>()) nav->setEnabled(!hold);
}

void SettingsPage::openSettings() {
    if (!panel.get()) return;
    capturing_.clear();
    message_.clear();
    panel->setActive(true);
    refresh();
}

void SettingsPage::closeSettings() {
    if (!capturing_.empty()) {
        // Back while a key is awaited: keep the old key, stay on the page.
        capturing_.clear();
        holdNavigation(false);
        say("Kept the key it had");
        return;
    }
    if (panel.get()) panel->setActive(false);
    closedFrame_ = engine().frameCount();
}

// Adds one step of the setting in the given direction: 50 with a step of 5 becomes 45 for -1. An
// unknown name is logged and changes nothing.
void SettingsPage::step(const std::string& setting, int direction) {
    const GameSettings::Setting* s = GameSettings::find(setting);
    if (!s) {
        logError("settings page: no setting '" + setting + "'");
        return;
    }
    GameSettings::set(engine(), setting,
                      GameSettings::get(engine(), setting) + direction * s->step);
    // Read back after the change, so the message shows what the settings now hold rather than the
    // sum asked for.
    say(s->label + ": " + GameSettings::shown(setting, GameSettings::get(engine(), setting)));
}

void SettingsPage::lower(const std::string& setting) { step(setting, -1); }
void SettingsPage::raise(const std::string& setting) { step(setting, 1); }

void SettingsPage::toggle(const std::string& setting) {
    const GameSettings::Setting* s = GameSettings::find(setting);
    // Numeric settings are refused here, since switching would overwrite their value with 0 or 1.
    if (!s || !s->yesNo) {
        logError("settings page: no switch '" + setting + "'");
        return;
    }
    GameSettings::set(engine(), setting, GameSettings::get(engine(), setting) ? 0 : 1);
    say(s->label + ": " + GameSettings::shown(setting, GameSettings::get(engine(), setting)));
}

void SettingsPage::captureKey(const std::string& action) {
    const KeyAction* a = KeyBindings::action(action);
    if (!a) {
        logError("settings page: no action '" + action + "'");
        return;
    }
    capturing_ = action;
    // The key that chose the row (Enter) is not the new key.
    captureFrame_ = engine().frameCount();
    // Remembered so that update(), if it runs later in this same frame, can pass over these keys.
    // From the next frame on they are accepted again, so Enter itself can be bound.
    chooser_ = Input::get().keysDown();
    holdNavigation(true);
    say("Press the new key for " + a->label + " (Esc keeps " +
        KeyBindings::displayName(KeyBindings::get().key(action)) + ")");
}

void SettingsPage::resetKeys() {
    // Ends a pending capture first, otherwise the next key pressed would still be bound after the
    // reset.
    capturing_.clear();
    holdNavigation(false);
    GameSettings::resetKeys(engine());
    say("Every key is back on its default");
}

void SettingsPage::update() {
    Input& in = Input::get();
    // Checked before isOpen(), so the release is used up even if the page has closed meanwhile.
    // Without it, binding P to pause would close the page when P is let go, because the last test
    // below would see the new pause key released.
    if (!swallowUp_.empty() && in.getKeyUp(swallowUp_)) {
        swallowUp_.clear();
        return;
    }
    if (!isOpen()) return;
    if (!capturing_.empty()) {
        std::string key;
        for (const std::string& k : in.keysDown())
            if (engine().frameCount() != captureFrame_ || !chooser_.count(k)) {
                key = k;
                break;
            }
        if (key.empty()) return;
        swallowUp_ = in.getKeyUp(key) ? "" : key;  // a tap is over already
        // capturing_ must still be set here, since that is how closeSettings() knows to keep the
        // old key and leave the page open.
        if (key == "escape") {
            closeSettings();
            return;
        }
        // Copied because capturing_ is cleared before say() redraws the rows; left set, the row
        // would go on showing "press a key".
        const std::string action = capturing_;
        // The lookup needs no null test because captureKey() accepts only actions that KeyBindings
        // knows.
        const std::string label = KeyBindings::action(action)->label;
        capturing_.clear();
        holdNavigation(false);
        std::string why;
        if (GameSettings::bindKey(engine(), action, key, &why))
            say(label + ": " + KeyBindings::displayName(key));
        else
            say("Not changed: " + why);
        return;
    }
    // The pause key is looked up on each call, so a rebound key closes the page at once.
    if (in.getKeyUp("escape") || in.getKeyUp(KeyBindings::get().key("pause"))) closeSettings();
}

}  // namespace ct
