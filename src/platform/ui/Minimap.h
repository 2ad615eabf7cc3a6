#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class MinimapMarker;

// One marker as the map shows it now.
struct MinimapEntry {
    MinimapMarker* marker = nullptr;
    std::string path;       // the marked object
    glm::vec3 world{0.0f};  // its world position
    std::string label, icon;
    glm::vec4 color{1.0f};
    // Place on the map: -1..1 on each side from the centre, x to the right,
    // y up the screen; with `rotateWithTarget` "up" is where the target faces.
    glm::vec2 map{0.0f};
    bool onMap = false;  // inside the map, or held at its rim
    bool isPlayer = false;
};

// The minimap overlay, on the HUD object that panels show and hide. It sees
// `worldRadius` metres around its target (or the player's marker) and lists
// every marker in the scene for the window to draw and for bots to read.
class Minimap : public Component {
public:
    Ref<GameObject> target;
    float worldRadius = 120.0f;
    bool rotateWithTarget = false;
    // Turns so that up is where the camera on screen looks: what lies ahead
    // on screen lies ahead on the map, on foot and in a car alike.
    bool rotateWithCamera = false;

    static void reflect(TypeBuilder<Minimap>& t);

    // The object the map centres on: the target, else the player's marker.
    GameObject* centre() const;
    std::vector<MinimapEntry> markers() const;
    // The map's turn about the vertical, radians: the facing that points up.
    float heading() const;
    // Takes the markers off an object and its children (the package's
    // remove-marker call); returns how many went.
    static int removeMarker(GameObject& obj);
    int markerCount() const { return static_cast<int>(markers().size()); }
};

}  // namespace ct
