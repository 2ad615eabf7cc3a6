/*
 * Repaints the weapon row every frame by polling heldSlot and ownsGun on the hub, so a purchase or
 * a switch shows without anyone notifying the row.
 */
#include "arsenal/GunRow.h"

#include <string>

#include "mission/GamePlayManager.h"
#include "platform/core/RefList.h"
#include "platform/ui/Image.h"

namespace ct {

void GunRow::reflect(TypeBuilder<GunRow>& t) {
    t.field("gpm", &GunRow::gpm)
        .field("slots", &GunRow::slots)
        .field("heldColor", &GunRow::heldColor)
        .field("ownedColor", &GunRow::ownedColor);
}

void GunRow::update() {
    GamePlayManager& g = *gpm;
    const int held = g.heldSlot();
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        GameObject& slot = refAt(slots, i, "GunRow", "slots");
        // True for the fists at 4, which need no record, and false for an index past 4, so a
        // surplus picture stays hidden.
        const bool owned = g.ownsGun(i);
        if (slot.activeSelf() != owned) slot.setActive(owned);
        auto* img = slot.getComponent<Image>();
        if (!img) throw MissingReference("GunRow", "slots[" + std::to_string(i) + "] (no Image)");
        img->color = i == held ? heldColor : ownedColor;
    }
}

}  // namespace ct
