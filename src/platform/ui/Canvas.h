#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The root of a UI tree. Canvases draw in rising sort order, so the one with
// the highest order is on top and gets the touch first.
class Canvas : public Component {
public:
    int sortOrder = 0;
    // Sizes in the tree are given for this window size and scaled to the real
    // one; zero means sizes are plain pixels.
    glm::vec2 referenceResolution{0.0f, 0.0f};
    // 0 scales with the width, 1 with the height, between blends the two.
    float matchWidthOrHeight = 1.0f;
    // Instead of the blend above, the scale of the tighter side: the whole
    // reference rectangle stays on screen in a narrow or a tall window, and
    // the spare room goes round it.
    bool expand = false;
    // A canvas placed in the world (health bars above heads) is drawn at its
    // object and never takes touches.
    bool worldSpace = false;
    // Grows with the player's HUD scale (UiSystem::hudScale): the HUD of play
    // does, the menus keep the layout they were made for.
    bool hudScaled = false;

    static void reflect(TypeBuilder<Canvas>& t);

    // Canvas units to pixels for a window of `window` pixels.
    float scaleFactor(glm::vec2 window) const;
    // The part of that which is the player's HUD scale (1 for a canvas that does not follow it).
    float hudFactor() const;
};

}  // namespace ct
