#pragma once
#include <map>
#include <string>

#include <glm/glm.hpp>

struct ImDrawList;
struct ImFont;

namespace ct {

class Button;
class CompassArrow;
class Engine;
class GameObject;
class Image;
class Joystick;
class Minimap;
struct ScreenRect;

// Paints the screen canvases with Dear ImGui draw lists: the screen fade
// first (over the 3D view), then images with colour, sprite and fill, texts,
// sliders, buttons, the joystick, the minimap and the guide arrow, back to front as UiSystem
// lays them out. Sprites come from <assets>/sprites/NAME.png.
class UiPainter {
public:
    UiPainter(std::string assetsDir, ImFont* font);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // `window` in pixels; `pointer` where the mouse is, from the bottom left
    // (negative when outside), to light up the button under it.
    void paint(ImDrawList& dl, glm::vec2 window, glm::vec2 pointer);

    int elementsPainted() const { return painted_; }

private:
    // One object's images, texts, bars and controls in rectangle `r`; `scale`
    // turns canvas units into pixels. True when it drew anything.
    bool paintElement(ImDrawList& dl, GameObject& o, const ScreenRect& r, float windowH,
                      float scale, const Button* hover);
    // Canvases in the world (health bars over heads), at their objects.
    void paintWorldCanvases(ImDrawList& dl, glm::vec2 window);
    void paintImage(ImDrawList& dl, const Image& img, const ScreenRect& r, float windowH);
    // The streets and buildings around the map's centre, then its markers.
    void paintMinimap(ImDrawList& dl, const Minimap& map, const ScreenRect& r, float windowH);
    void paintCompassArrow(ImDrawList& dl, const CompassArrow& arrow, const ScreenRect& r,
                           float windowH);
    void paintJoystick(ImDrawList& dl, const Joystick& stick, const ScreenRect& r, float windowH,
                       bool hasImage);
    unsigned texture(const std::string& sprite);

    std::string assetsDir_;
    ImFont* font_;
    std::map<std::string, unsigned> textures_;  // 0: no such sprite
    int painted_ = 0;
};

}  // namespace ct
