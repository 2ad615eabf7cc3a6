#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Puts its object on the minimap: a letter or an icon in a colour. The
// marker shows while its object is active and the component enabled.
class MinimapMarker : public Component {
public:
    std::string label;  // a letter such as "R" or "A"; empty for an icon only
    std::string icon;   // sprite name: "player", "police", "dot"...
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 1.0f;
    // Stays at the map's rim, pointing the way, when it lies beyond the map.
    bool keepOnEdge = false;
    // The map centres on the player's marker when it has no target of its own.
    bool isPlayer = false;

    static void reflect(TypeBuilder<MinimapMarker>& t);

    // Takes the marker off the map for good (the officer who died).
    void remove();
};

}  // namespace ct
