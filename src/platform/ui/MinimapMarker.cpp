/*
 * Exposes a marker's settings to reflection, along with a remove call that takes it off the map.
 */
#include "platform/ui/MinimapMarker.h"

#include "platform/core/Engine.h"

namespace ct {

void MinimapMarker::reflect(TypeBuilder<MinimapMarker>& t) {
    t.field("label", &MinimapMarker::label)
        .field("icon", &MinimapMarker::icon)
        .field("color", &MinimapMarker::color)
        .field("size", &MinimapMarker::size)
        .field("keepOnEdge", &MinimapMarker::keepOnEdge)
        .field("isPlayer", &MinimapMarker::isPlayer)
        .method("remove", &MinimapMarker::remove);
}

// Hands over this component, not its object, so the object itself is not what gets destroyed.
void MinimapMarker::remove() { engine().destroy(this); }

}  // namespace ct
