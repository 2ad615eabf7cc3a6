/*
 * Copies the result of one tag test on watched to the active state of each target, on every
 * update.
 */
#include "platform/core/ShowWhileTagged.h"

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace ct {

void ShowWhileTagged::reflect(TypeBuilder<ShowWhileTagged>& t) {
    t.field("watched", &ShowWhileTagged::watched)
        .field("tag", &ShowWhileTagged::tag)
        .field("targets", &ShowWhileTagged::targets);
}

void ShowWhileTagged::update() {
    const bool on = watched->compareTag(tag);
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        GameObject& t = refAt(targets, i, "ShowWhileTagged", "targets");
        // Calls setActive just on a change, not on every update.
        if (t.activeSelf() != on) t.setActive(on);
    }
}

}  // namespace ct
