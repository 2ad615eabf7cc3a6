/*
 * Builds and removes the card that covers the game while an ad is shown. AdLedger::beginFrame
 * calls update when ads are presented, and update compares the ledger's topmost show with the one
 * the panel was built for. A button press only tells the ledger that the show is over; the panel
 * itself goes at the next update, which may put up a card for another ad.
 */
#include "platform/sdk/AdScreen.h"

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/AdLedger.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ct {

namespace {

constexpr int kAboveEverything = 30000;

RectTransform& place(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                     glm::vec2 offset = glm::vec2(0.0f)) {
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = size;
    r.anchoredPosition = offset;
    return r;
}

Text& label(GameObject& parent, const std::string& text, int size) {
    // The text gets its own child object, so the parent's place and its other components stay
    // separate from it.
    GameObject& o = engine().createObject("Label", &parent);
    place(o, {0, 0}, {1, 1}, {0, 0});
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = glm::vec4(1.0f);
    t.alignment = TextAlignment::MiddleCenter;
    return t;
}

// `keys` press the button as a tap would, while the card is up.
void button(GameObject& parent, const std::string& name, const std::string& caption, float x,
            std::vector<std::string> keys, std::function<void()> onPress) {
    GameObject& o = engine().createObject(name, &parent);
    place(o, {0.5f, 0.2f}, {0.5f, 0.2f}, {300, 90}, {x, 0});
    o.addComponent<Image>().color = glm::vec4(0.15f, 0.45f, 0.85f, 1.0f);
    auto& b = o.addComponent<Button>();
    b.keys = std::move(keys);
    b.addListener(std::move(onPress));
    label(o, caption, 30);
}

}  // namespace

void AdScreen::update(AdLedger& ledger) {
    auto unit = ledger.showing();
    // Empty if the ad has been released since the panel was built; panel_ can still be set then,
    // which is why the removal below tests both.
    auto current = unit_.lock();
    // The same ad with its panel still present needs no work. If the panel has gone while the ad
    // is still showing, the code falls through and builds it again.
    if (unit && unit == current && panel_) return;
    if (panel_ || current) remove();
    if (unit) build(ledger, unit);
}

void AdScreen::build(AdLedger& ledger, const std::shared_ptr<AdUnit>& unit) {
    Engine& e = engine();
    GameObject& root = e.createObject("AdScreen");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kAboveEverything;
    canvas.referenceResolution = {1280.0f, 720.0f};
    place(root, {0, 0}, {1, 1}, {0, 0});
    // The backdrop takes every touch, so nothing under the ad is pressed.
    root.addComponent<Image>().color = glm::vec4(0.05f, 0.05f, 0.08f, 0.96f);

    // A neutral card: the unit or placement is for the log, not the player.
    const bool rewarded = unit->kind() == AdKind::Rewarded || unit->kind() == AdKind::Video;
    logDebug("ad on screen: " + unit->unitId());
    GameObject& title = e.createObject("Title", &root);
    place(title, {0.5f, 0.6f}, {0.5f, 0.6f}, {1000, 120});
    label(title, "Advertisement", 48);
    if (rewarded) {
        GameObject& note = e.createObject("Note", &root);
        place(note, {0.5f, 0.45f}, {0.5f, 0.45f}, {1000, 60});
        label(note, "Watch to the end for the reward", 28).color =
            glm::vec4(0.75f, 0.78f, 0.85f, 1);
    }

    // A second tap before the panel is gone must not close the next ad in line.
    AdLedger* l = &ledger;
    // Weak, so a button's listener does not keep a closed ad alive.
    std::weak_ptr<AdUnit> shown = unit;
    // Takes the result a button stands for and returns the listener that reports it, so the
    // buttons share one check.
    auto finish = [l, shown](ShowResult r) {
        return [l, shown, r] {
            auto u = shown.lock();
            if (u && l->showing() == u) l->finishShowing(r);
        };
    };
    if (rewarded) {
        // The centres are 360 apart and each button is 300 wide, which leaves a gap of 60 between
        // them.
        button(root, "Finish", "Watch to the end", -180, {"return"}, finish(ShowResult::Finished));
        button(root, "Skip", "Skip", 180, {"escape"}, finish(ShowResult::Skipped));
    } else {
        // The result passed here makes no difference to an interstitial, whose showFinished
        // ignores its argument.
        button(root, "Close", "Close", 0, {"return", "escape"}, finish(ShowResult::Finished));
    }
    e.dontDestroyOnLoad(root);
    // Panel and unit are stored together, since update needs both to recognise the card it has
    // already built.
    panel_ = Ref<GameObject>(&root);
    unit_ = unit;
}

void AdScreen::remove() {
    // Both references are cleared even when the object is already gone, so the next build starts
    // from an empty state.
    if (GameObject* p = panel_.get()) engine().destroy(p);
    panel_ = Ref<GameObject>();
    unit_.reset();
}

}  // namespace ct
