/*
 * Spaces the active members of a row evenly around a centre, changing only the x of their anchored
 * positions.
 */
#include "platform/ui/RowLayout.h"

#include "platform/core/RefList.h"
#include "platform/ui/RectTransform.h"

namespace ct {

void RowLayout::reflect(TypeBuilder<RowLayout>& t) {
    t.field("members", &RowLayout::members)
        .field("spacing", &RowLayout::spacing)
        .field("centerX", &RowLayout::centerX);
}

void RowLayout::arrange() {
    std::vector<RectTransform*> shown;
    for (size_t i = 0; i < members.size(); ++i) {
        GameObject& m = refAt(members, static_cast<int>(i), "RowLayout", "members");
        if (!m.activeSelf()) continue;
        RectTransform* r = m.getComponent<RectTransform>();
        if (!r)
            throw MissingReference("RowLayout", "members[" + std::to_string(i) + "] RectTransform");
        shown.push_back(r);
    }
    if (shown.empty()) return;
    // Three shown members with spacing 300 and centerX 0 give first = 0 - 300 * 0.5 * 2 = -300, so
    // they land at -300, 0 and 300. The return above keeps size() - 1 from wrapping round at zero.
    const float first = centerX - spacing * 0.5f * static_cast<float>(shown.size() - 1);
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k]->anchoredPosition.x = first + spacing * static_cast<float>(k);
}

}  // namespace ct
