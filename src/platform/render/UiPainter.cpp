/*
 * Paints the game's UI into an ImGui draw list: canvases standing in the world first, then the
 * screen fade, then the screen's own elements on top. Both kinds of canvas go through
 * paintElement(), which hands the components of an object to their painters over one shared
 * rectangle. Rectangles arrive with y running up, and topLeft() and bottomRight() turn them into
 * ImGui's y-down corners just before drawing. texture() loads sprites on first use and keeps them,
 * so a GL context must be current while painting and when the painter is destroyed.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <imgui.h>
#include <stb/stb_image.h>

#include "platform/core/ActiveSet.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshShape.h"
#include "platform/core/ShapeModels.h"
#include "platform/packages/Joystick.h"
#include "platform/render/Gl.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonNavigator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CompassArrow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

// Channels outside 0 to 1 are clamped, and the rest are rounded to the nearest step: 0.5 becomes
// 127.5 and then 128.
ImU32 toColor(const glm::vec4& c) {
    auto ch = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Screen rectangle (bottom-left origin) to ImGui's top-left corners.
ImVec2 topLeft(const ScreenRect& r, float h) { return {r.min.x, h - r.max().y}; }
// With h = 600, a rectangle from y 100 to 150 gets its top at 450 and its bottom at 500.
ImVec2 bottomRight(const ScreenRect& r, float h) { return {r.max().x, h - r.min.y}; }

// A fan from the rectangle's centre, clockwise on screen from the top, over
// `amount` of a full turn; the rim follows the rectangle's edges exactly.
void radialFill(ImDrawList& dl, ImVec2 lo, ImVec2 hi, float amount, bool clockwise, ImU32 col,
                ImTextureID tex, ImVec2 uvLo, ImVec2 uvHi) {
    if (amount <= 0.0f) return;
    const ImVec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const float hw = (hi.x - lo.x) * 0.5f, hh = (hi.y - lo.y) * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    // Screen y runs down, so minus a quarter turn points up and growing angles go clockwise.
    const float start = -glm::half_pi<float>();
    const float sweep = glm::two_pi<float>() * std::min(amount, 1.0f) * (clockwise ? 1.0f : -1.0f);
    // The fan needs a rim point at both ends of the sweep and at each corner in between; without
    // the corners its edge would cut straight across them. A square at amount 0.5, clockwise, runs
    // from -90 to 90 degrees and takes in the corners at -45 and 45, which makes three triangles.
    std::vector<float> angles{start, start + sweep};
    const float cornerAngles[4] = {std::atan2(-hh, hw), std::atan2(hh, hw), std::atan2(hh, -hw),
                                   std::atan2(-hh, -hw)};
    for (float a : cornerAngles)
        for (float k = -2; k <= 2; ++k) {
            // atan2 stays within half a turn of zero, while the sweep can reach 270 or -450
            // degrees, so each corner is also tried some whole turns away.
            float t = a + k * glm::two_pi<float>();
            // Multiplying by sweep makes one test serve both directions: the corner must lie on
            // the sweep's side of the start and short of its end.
            if ((t - start) * sweep > 0 && std::abs(t - start) < std::abs(sweep))
                angles.push_back(t);
        }
    // Orders the angles along the sweep, rising for clockwise and falling otherwise, so neighbours
    // bound one triangle.
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - b) * sweep < 0; });
    auto rim = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        // The ray stops at whichever edge it meets first, the side or the top and bottom. A ray
        // parallel to an edge never meets it, so 1e9 stands in and the other edge wins.
        const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                                 std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
        return ImVec2{c.x + dx * t, c.y + dy * t};
    };
    // Maps a point's place in the rectangle to the same place in the texture range. When both ends
    // of the range are equal, as for a plain colour, each point gets that one texel.
    auto uv = [&](ImVec2 p) {
        return ImVec2{uvLo.x + (p.x - lo.x) / (hi.x - lo.x) * (uvHi.x - uvLo.x),
                      uvLo.y + (p.y - lo.y) / (hi.y - lo.y) * (uvHi.y - uvLo.y)};
    };
    const int tris = static_cast<int>(angles.size()) - 1;
    dl.PushTextureID(tex);
    // Reserves three indices and three vertices per triangle, which must match exactly what the
    // loop writes.
    dl.PrimReserve(tris * 3, tris * 3);
    for (int i = 0; i < tris; ++i) {
        const ImVec2 a = rim(angles[i]), b = rim(angles[i + 1]);
        // Read before the vertices are written, because each PrimWriteVtx() moves the current
        // index on by one.
        const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        dl.PrimWriteVtx(c, uv(c), col);
        dl.PrimWriteVtx(a, uv(a), col);
        dl.PrimWriteVtx(b, uv(b), col);
        dl.PrimWriteIdx(base);
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
    }
    dl.PopTextureID();
}

// Greedy word wrap inside `width` pixels; explicit newlines always break.
std::vector<std::string> wrapLines(ImFont* font, float size, const std::string& text, float width) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // The test includes the end of the text, so a trailing newline still gives its empty line:
    // "a\n" yields "a" and "".
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        const char* s = para.c_str();
        const char* end = s + para.size();
        // The loop below does not run for an empty paragraph, so its blank line is added here.
        if (s == end) lines.emplace_back();
        while (s < end) {
            // ImGui measures in units of the font's own size, hence the ratio. A width of 0 or
            // less turns wrapping off.
            const char* cut =
                width > 0 ? font->CalcWordWrapPositionA(size / font->FontSize, s, end, width) : end;
            // Without this step forward the loop would not end.
            if (cut == s) cut = s + 1;  // a word wider than the box still shows
            std::string line(s, cut);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            s = cut;
            while (s < end && *s == ' ') ++s;
        }
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// Wraps the text to the rectangle's width and places the lines as one block. Nothing is clipped
// here: a block that is too tall runs past the bottom when upper, past both ends when middle and
// past the top when lower.
void paintText(ImDrawList& dl, ImFont* font, const Text& t, const ScreenRect& r, float h,
               float scale) {
    if (t.text.empty() || t.color.a <= 0.0f) return;
    // The size follows the element's scale but stays at one pixel or more, which also keeps the
    // wrap ratio above zero.
    const float size = std::max(1.0f, static_cast<float>(t.fontSize) * scale);
    const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
    const auto lines = wrapLines(font, size, t.text, hi.x - lo.x);
    const float lineH = size * 1.15f;
    const float blockH = lineH * static_cast<float>(lines.size());
    // The alignment value counts row by row, three to a row: 5 gives column 2 and row 1, so right
    // and middle.
    const int a = static_cast<int>(t.alignment);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float y = row == 0 ? lo.y : (row == 1 ? (lo.y + hi.y - blockH) * 0.5f : hi.y - blockH);
    const ImU32 c = toColor(t.color);
    for (const std::string& line : lines) {
        // Each line is measured on its own, so centred and right-aligned lines of different
        // lengths start at different x.
        const float w = font->CalcTextSizeA(size, 1e9f, 0.0f, line.c_str()).x;
        float x = col == 0 ? lo.x : (col == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w);
        dl.AddText(font, size, {x, y}, c, line.c_str());
        y += lineH;
    }
}

}  // namespace

UiPainter::UiPainter(std::string assetsDir, ImFont* font)
    : assetsDir_(std::move(assetsDir)), font_(font) {}

// A 0 in the map marks a sprite that did not load, so there is nothing to delete for it.
UiPainter::~UiPainter() {
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

// Returns the GL texture of a sprite, or 0 when there is none. The 0 is remembered too, so a bad
// name costs one file access and one log line instead of one per frame.
unsigned UiPainter::texture(const std::string& sprite) {
    auto it = textures_.find(sprite);
    if (it != textures_.end()) return it->second;
    unsigned tex = 0;
    // Sprite names are plain names inside the sprites folder, never paths.
    const bool plain = sprite.find('/') == std::string::npos &&
                       sprite.find('\\') == std::string::npos &&
                       sprite.find("..") == std::string::npos;
    int w = 0, h = 0, n = 0;
    unsigned char* px = nullptr;
    if (plain) {
        const std::string file = assetsDir_ + "/sprites/" + sprite + ".png";
        // The 4 asks for RGBA whatever the file holds, which the upload below relies on.
        px = stbi_load(file.c_str(), &w, &h, &n, 4);
    }
    if (px) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        stbi_image_free(px);
    } else {
        logDebug("sprite '" + sprite + "' not found; drawn as its colour");
    }
    textures_[sprite] = tex;
    return tex;
}

// Draws a sprite tinted by the image's colour, or a plain rectangle in that colour when there is
// no texture. A fully transparent or empty image returns before its sprite is loaded.
void UiPainter::paintImage(ImDrawList& dl, const Image& img, const ScreenRect& r, float h) {
    if (img.color.a <= 0.0f || r.size.x <= 0 || r.size.y <= 0) return;
    const unsigned tex = img.sprite.empty() ? 0 : texture(img.sprite);
    ImTextureID id = tex ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex))
                         : ImGui::GetIO().Fonts->TexID;
    // Plain colours use the white pixel of ImGui's font texture: radialFill() emits textured
    // vertices, and white leaves the vertex colour unchanged.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
    ImVec2 uvLo = tex ? ImVec2{0, 0} : white, uvHi = tex ? ImVec2{1, 1} : white;
    const ImU32 col = toColor(img.color);
    const float fill = img.fillAmount.get();
    switch (img.fillMethod) {
        case FillMethod::Radial:
            radialFill(dl, lo, hi, fill, img.fillClockwise, col, id, uvLo, uvHi);
            return;
        // Keeps the left part and cuts the texture by the same share, so the sprite is cropped and
        // not squeezed. From x 100 to 300 at fill 0.25, the right edge moves to 150 and u ends at
        // 0.25.
        case FillMethod::Horizontal:
            hi.x = lo.x + (hi.x - lo.x) * fill;
            if (tex) uvHi.x = fill;
            break;
        // Fills from the bottom, so the top edge moves down: from y 100 to 300 at fill 0.25 it
        // goes to 250, and v starts at 0.75.
        case FillMethod::Vertical:
            lo.y = hi.y - (hi.y - lo.y) * fill;
            if (tex) uvLo.y = 1.0f - fill;
            break;
        case FillMethod::None:
            break;
    }
    // A fill of 0 leaves no area to draw.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    if (tex)
        dl.AddImage(id, lo, hi, uvLo, uvHi, col);
    else
        dl.AddRectFilled(lo, hi, col);
}

// Draws the map in layers: background, streets and buildings clipped to the square, border, then
// the markers. The ground is turned here by the map's heading, while the markers come from
// map.markers() with their map positions worked out.
void UiPainter::paintMinimap(ImDrawList& dl, const Minimap& map, const ScreenRect& r, float h) {
    const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
    const ImVec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const float rad = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    if (rad <= 2.0f) return;
    const GameObject* centre = map.centre();
    // Without a centre object the map shows the surroundings of the world's origin.
    const glm::vec3 origin = centre ? centre->transform().position() : glm::vec3(0.0f);
    const float heading = map.heading();
    // Stands in for a radius of 0 or less, which could not be divided by.
    const float worldR = map.worldRadius > 0.0f ? map.worldRadius : 1.0f;
    const float cs = std::cos(heading), sn = std::sin(heading);
    // Same turn as the markers: world X right, Z up the map.
    auto toScreen = [&](glm::vec3 w) {
        glm::vec2 d{w.x - origin.x, w.z - origin.z};
        // A point worldRadius away lands on the circle's rim. With radius 50, rad 80 and heading
        // 0, a point 25 m along Z gives 0.5 and is drawn 40 pixels above the centre.
        d = glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) / worldR;
        return ImVec2{c.x + d.x * rad, c.y - d.y * rad};
    };

    // A square map: the streets fill it to the edges, markers keep inside its circle.
    const ImVec2 mlo{c.x - rad, c.y - rad}, mhi{c.x + rad, c.y + rad};
    dl.AddRectFilled(mlo, mhi, IM_COL32(30, 38, 34, 215), 6.0f);
    dl.PushClipRect(mlo, mhi, true);
    // Looked up once, before the loop. If there is no such model, only streets are drawn.
    const ShapeModel* const buildingModel = shapeModels().find("building");
    for (MeshShape* s : ActiveSet<MeshShape>::of(engine()).items()) {
        const bool road = s->pattern == MeshShape::Pattern::Road;
        const bool building = buildingModel && s->model == buildingModel;
        if (!road && !building) continue;
        const std::vector<MeshShape::WorldPart>& parts = s->worldParts();
        if (parts.empty()) continue;
        // The footprint of the street's plane or the building's walls.
        const glm::mat4& world = parts.front().model;
        ImVec2 q[4];
        const glm::vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        // Starts inside out, so the first corner sets both ends of the bounding box.
        ImVec2 qlo{1e9f, 1e9f}, qhi{-1e9f, -1e9f};
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 w = glm::vec3(world * glm::vec4(corner[i].x, 0, corner[i].y, 1));
            q[i] = toScreen(w);
            qlo = {std::min(qlo.x, q[i].x), std::min(qlo.y, q[i].y)};
            qhi = {std::max(qhi.x, q[i].x), std::max(qhi.y, q[i].y)};
        }
        // Skips shapes whose box misses the square altogether; those partly inside are cut by the
        // clip rectangle.
        if (qhi.x < mlo.x || qlo.x > mhi.x || qhi.y < mlo.y || qlo.y > mhi.y) continue;
        dl.AddQuadFilled(q[0], q[1], q[2], q[3],
                         road ? IM_COL32(150, 150, 155, 235) : IM_COL32(70, 76, 88, 235));
    }
    // The border and the markers come after the clip is lifted, so a marker at the edge is not cut
    // off.
    dl.PopClipRect();
    dl.AddRect(mlo, mhi, IM_COL32(230, 230, 230, 200), 6.0f, 0, 2.0f);

    // Marker size grows with the map, but not below 5 pixels: a radius of 100 gives 9, a radius of
    // 40 gives 5.
    const float mark = std::max(5.0f, rad * 0.09f);
    // Each marker takes the first form it qualifies for: the player's arrow, its icon, its label
    // on a disc, or a plain dot. An icon that does not load gives 0, so that marker falls through
    // to its label or dot.
    for (const MinimapEntry& e : map.markers()) {
        if (!e.onMap) continue;
        const ImVec2 p{c.x + e.map.x * rad, c.y - e.map.y * rad};
        const float size = mark * (e.marker ? e.marker->size : 1.0f);
        const ImU32 col = toColor(e.color);
        if (e.isPlayer) {
            // An arrow along the player's facing, as the map is turned.
            glm::vec3 f = e.marker ? e.marker->transform().forward() : glm::vec3(0, 0, 1);
            glm::vec2 d{f.x, f.z};
            d = glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
            // Looking straight up or down leaves no direction on the ground, and a zero vector
            // cannot be normalised, so the arrow points up the map.
            if (glm::length(d) < 1e-4f) d = {0, 1};
            d = glm::normalize(d);
            // y is turned over for the screen, and side is fwd turned by a quarter, which spreads
            // the two rear corners.
            const ImVec2 fwd{d.x, -d.y}, side{-fwd.y, fwd.x};
            const ImVec2 tip{p.x + fwd.x * size * 1.4f, p.y + fwd.y * size * 1.4f};
            const ImVec2 l{p.x - fwd.x * size + side.x * size, p.y - fwd.y * size + side.y * size};
            const ImVec2 rr{p.x - fwd.x * size - side.x * size, p.y - fwd.y * size - side.y * size};
            dl.AddTriangleFilled(tip, l, rr, col);
            dl.AddTriangle(tip, l, rr, IM_COL32(0, 0, 0, 200), 1.5f);
        } else if (const unsigned tex = e.icon.empty() ? 0 : texture(e.icon)) {
            dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)),
                        {p.x - size, p.y - size}, {p.x + size, p.y + size}, {0, 0}, {1, 1}, col);
        } else if (!e.label.empty()) {
            // A dark disc ringed in the letter's colour reads on streets and on black alike.
            dl.AddCircleFilled(p, size * 1.2f, IM_COL32(0, 0, 0, 210), 16);
            dl.AddCircle(p, size * 1.2f, col, 16, 1.5f);
            const float fs = size * 1.9f;
            const ImVec2 ts = font_->CalcTextSizeA(fs, 1e9f, 0.0f, e.label.c_str());
            dl.AddText(font_, fs, {p.x - ts.x * 0.5f, p.y - ts.y * 0.5f}, col, e.label.c_str());
        } else {
            dl.AddCircleFilled(p, size * 0.7f, col, 12);
        }
    }
}

// Draws the arrow's outline as a dark plate with the bright one above it, then a line around the
// rim. It is scaled by the shorter side, so it keeps its proportions in a rectangle that is not
// square.
void UiPainter::paintCompassArrow(ImDrawList& dl, const CompassArrow& arrow, const ScreenRect& r,
                                  float h) {
    const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
    const ImVec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    if (half <= 2.0f) return;
    const std::array<glm::vec2, 7> o = arrow.outline();
    // Turns outline point i into pixels around the centre, with y turned over; dy shifts the whole
    // shape down.
    auto at = [&](int i, float dy) {
        return ImVec2{c.x + o[i].x * half, c.y - o[i].y * half + dy};
    };
    // Its edge under it, a few pixels lower, so it reads as a plate lying on the street.
    const float depth = std::max(2.0f, half * 0.09f);
    const glm::vec4 dark{arrow.color.r * 0.45f, arrow.color.g * 0.45f, arrow.color.b * 0.45f,
                         arrow.color.a};
    // The dark copy goes first, so the bright one covers all of it but the lower edge.
    for (const auto& [dy, col] :
         {std::pair{depth, toColor(dark)}, std::pair{0.0f, toColor(arrow.color)}}) {
        // The head and the shaft are each convex.
        const ImVec2 head[3] = {at(0, dy), at(1, dy), at(6, dy)};
        const ImVec2 shaft[4] = {at(2, dy), at(3, dy), at(4, dy), at(5, dy)};
        dl.AddConvexPolyFilled(head, 3, col);
        dl.AddConvexPolyFilled(shaft, 4, col);
    }
    ImVec2 rim[7];
    // A polyline need not be convex, so the seven points go round in one closed run.
    for (int i = 0; i < 7; ++i) rim[i] = at(i, 0.0f);
    dl.AddPolyline(rim, 7, IM_COL32(20, 16, 8, 230), ImDrawFlags_Closed,
                   std::max(1.5f, half * 0.04f));
}

// Draws the knob where the stick is held, over a base disc or over the element's own image, which
// paintElement() has already painted by then.
void UiPainter::paintJoystick(ImDrawList& dl, const Joystick& stick, const ScreenRect& r, float h,
                              bool hasImage) {
    const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
    const ImVec2 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    const float half = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    if (half <= 2.0f) return;
    if (!hasImage) {
        dl.AddCircleFilled(c, half, IM_COL32(255, 255, 255, 45), 40);
        dl.AddCircle(c, half, IM_COL32(255, 255, 255, 140), 40, 2.0f);
    }
    // A handleRange of 0 or less counts as 1. With half = 100 and a range of 0.5, a horizontal of
    // 1 puts the knob 50 pixels right of the centre.
    const float range = half * (stick.handleRange > 0 ? stick.handleRange : 1.0f);
    const ImVec2 knob{c.x + stick.horizontal * range, c.y - stick.vertical * range};
    dl.AddCircleFilled(knob, half * 0.38f, IM_COL32(255, 255, 255, stick.dragging() ? 200 : 140),
                       32);
}

// Paints an object's components in a fixed order, later ones over earlier ones, so text ends up on
// top of images and buttons. The result is true when such a component was present, even if its
// painter returned early because it was too small or transparent. Children are left to the caller.
bool UiPainter::paintElement(ImDrawList& dl, GameObject& o, const ScreenRect& r, float h,
                             float scale, const Button* hover) {
    bool drew = false;
    if (auto* img = o.getComponent<Image>(); img && img->enabled()) {
        paintImage(dl, *img, r, h);
        drew = true;
    }
    if (auto* s = o.getComponent<Slider>(); s && s->enabled() && o.children().empty()) {
        // A bare slider gets a plain bar; one with child images is drawn by them.
        const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
        dl.AddRectFilled(lo, hi, IM_COL32(20, 20, 24, 170), 3.0f);
        const float t = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
        if (t > 0)
            dl.AddRectFilled(lo, {lo.x + (hi.x - lo.x) * t, hi.y}, IM_COL32(235, 70, 60, 255),
                             3.0f);
        drew = true;
    }
    if (auto* b = o.getComponent<Button>()) {
        const ImVec2 lo = topLeft(r, h), hi = bottomRight(r, h);
        // A button without an Image would be invisible, so it gets a plain plate.
        if (!o.getComponent<Image>()) dl.AddRectFilled(lo, hi, IM_COL32(235, 235, 235, 230), 6.0f);
        if (b == hover && b->clickable())
            dl.AddRectFilled(lo, hi, IM_COL32(255, 255, 255, 50), 6.0f);
        if (b == ButtonNavigator::focused())
            dl.AddRect({lo.x - 4, lo.y - 4}, {hi.x + 4, hi.y + 4}, IM_COL32(255, 210, 60, 255),
                       8.0f, 0, 4.0f);
        // The grey veil comes after the hover tint but before the text, so a disabled button's
        // label stays clear.
        if (!b->interactable) dl.AddRectFilled(lo, hi, IM_COL32(90, 90, 90, 110), 6.0f);
        drew = true;
    }
    if (auto* j = o.getComponent<Joystick>(); j && j->enabled()) {
        paintJoystick(dl, *j, r, h, o.getComponent<Image>() != nullptr);
        drew = true;
    }
    if (auto* m = o.getComponent<Minimap>(); m && m->enabled()) {
        paintMinimap(dl, *m, r, h);
        drew = true;
    }
    if (auto* a = o.getComponent<CompassArrow>(); a && a->enabled()) {
        paintCompassArrow(dl, *a, r, h);
        drew = true;
    }
    if (auto* t = o.getComponent<Text>(); t && t->enabled()) {
        paintText(dl, font_, *t, r, h, scale);
        drew = true;
    }
    return drew;
}

// Paints the canvases that stand in the 3D world as flat panels facing the camera. Each one is
// projected through its root's position alone, then its tree is laid out in canvas units and
// scaled to pixels. No button is passed as hovered, so none lights up under the pointer here.
void UiPainter::paintWorldCanvases(ImDrawList& dl, glm::vec2 window) {
    const Camera* cam = Camera::current();
    if (!cam || window.y <= 0) return;
    // Pixels covered by one world unit at distance 1. A window 600 high with a 60 degree view
    // gives about 520, so at distance 10 a unit covers about 52 pixels.
    const float focal = window.y / (2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f));
    for (Canvas* canvas : engine().findObjectsOfType<Canvas>()) {
        if (!canvas->worldSpace || !canvas->enabled()) continue;
        GameObject& root = canvas->gameObject();
        // Faces the camera wherever it stands, at the size its distance gives it.
        const glm::vec3 v = cam->worldToViewport(root.transform().position());
        // Behind or too close to the camera. This also keeps the division by v.z below away from
        // zero while nearClip is positive.
        if (v.z <= cam->nearClip) continue;
        const RectTransform* rt = root.getComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(100.0f);
        // Pixels per canvas unit, from the root's scale along x only, so the panel keeps its
        // proportions.
        const float unit = focal / v.z * std::abs(root.transform().lossyScale().x);
        // Less than two pixels across: not worth walking the tree.
        if (unit * std::max(size.x, size.y) < 2.0f) continue;
        // The projected position is the panel's centre, so half its size is taken off to get the
        // bottom-left corner.
        const glm::vec2 corner = glm::vec2(v.x, v.y) * window - size * 0.5f * unit;
        // A stack walks the tree without recursion, parents before children. Children are pushed
        // in reverse so that the first one is popped and painted first, and later siblings lie
        // over earlier ones.
        std::vector<GameObject*> stack;
        for (auto it = root.children().rbegin(); it != root.children().rend(); ++it)
            stack.push_back(it->get());
        // The root is painted apart from the loop because its rectangle is the canvas itself, not
        // one laid out inside it.
        if (paintElement(dl, root, ScreenRect{corner, size * unit}, window.y, unit, nullptr))
            ++painted_;
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Its children are not pushed either, so a whole inactive branch drops out.
            if (!o->activeInHierarchy()) continue;
            // Laid out in canvas units inside the canvas, then scaled onto the screen.
            const ScreenRect local = RectTransform::rectOf(*o, size);
            const ScreenRect r{corner + local.min * unit, local.size * unit};
            if (paintElement(dl, *o, r, window.y, unit, nullptr)) ++painted_;
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(it->get());
        }
    }
}

// Paints one frame of UI and counts the painted elements in painted_, starting from 0 each time.
// The order of the three stages decides what covers what.
void UiPainter::paint(ImDrawList& dl, glm::vec2 window, glm::vec2 pointer) {
    painted_ = 0;
    UiSystem& ui = UiSystem::get();
    const float h = window.y;
    paintWorldCanvases(dl, window);
    // The fade covers the 3D view but not the screen canvases, so panels shown
    // in the dark stay readable.
    if (ScreenFade* fade = engine().system<ScreenFade>(); fade && fade->amount() > 0.0f) {
        glm::vec4 col = fade->color();
        // The amount scales the colour's own alpha, so a half-transparent fade colour does not
        // reach full cover even at 1.
        col.a *= std::clamp(fade->amount(), 0.0f, 1.0f);
        dl.AddRectFilled({0, 0}, {window.x, window.y}, toColor(col));
    }
    // A negative pointer x means there is no pointer, so no button is lit. The hit is found once,
    // before painting, and passed to each element for comparison.
    Button* hover = pointer.x >= 0 ? ui.hitTest(pointer, window) : nullptr;
    // Text follows the scale of its element and the elements above it, as the rectangle does.
    for (const UiElement& e : ui.layout(window))
        if (paintElement(dl, *e.object, e.rect, h,
                         RectTransform::placementOf(*e.object, window).scale.y, hover))
            ++painted_;
}

}  // namespace ct
