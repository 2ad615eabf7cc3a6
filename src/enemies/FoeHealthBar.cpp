/*
 * Shows a single bar for the foe hurt last. report() finds it in the scene, track() stores the foe
 * and the hiding time, and lateUpdate() follows the foe or hides the bar.
 */
#include "enemies/FoeHealthBar.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace ct {

void FoeHealthBar::reflect(TypeBuilder<FoeHealthBar>& t) {
    t.field("bar", &FoeHealthBar::bar)
        .field("showFor", &FoeHealthBar::showFor)
        .field("aboveHead", &FoeHealthBar::aboveHead);
}

void FoeHealthBar::report(GameObject& foe, float left) {
    if (auto* b = engine().findObjectOfType<FoeHealthBar>()) b->track(foe, left);
}

void FoeHealthBar::track(GameObject& foe, float left) {
    foe_ = &foe;
    // With showFor at 3, a blow at second 10 hides the bar at 13; another at 12 moves that to 15.
    until_ = engine().time() + showFor;
    GameObject& b = *bar;
    auto* s = b.getComponent<Slider>();
    if (!s) throw MissingReference("FoeHealthBar", "bar (no Slider)");
    s->setBounds(0.0f, 1.0f);
    s->value = std::clamp(left, 0.0f, 1.0f);
    b.setActive(true);
    // Places the bar at once, so it does not appear where it last stood.
    lateUpdate();
}

void FoeHealthBar::lateUpdate() {
    GameObject& b = *bar;
    GameObject* foe = foe_.get();
    if (!foe || !foe->activeInHierarchy() || engine().time() >= until_) {
        if (b.activeSelf()) b.setActive(false);
        foe_ = nullptr;
        return;
    }
    b.transform().setPosition(foe->transform().position() + glm::vec3(0.0f, aboveHead, 0.0f));
}

}  // namespace ct
