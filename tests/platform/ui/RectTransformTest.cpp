/*
 * Checks the layout arithmetic that turns anchors, pivots, sizes and canvas scaling into window
 * pixels. The tests load a canvas from JSON and call rectOf with a window size, so one scene can
 * be measured in many windows without opening any. Rectangles start at their lower left corner,
 * with y going up. The canvas picks one scale from its reference resolution, by height, by width
 * or by whichever keeps everything on screen, and the elements inside are computed from their
 * parent's rectangle.
 */
#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// A HUD designed for 1280x720, scaled with the window height.
const char* kHud = R"({"name": "Hud", "objects": [
  {"name": "Canvas", "components": [
     {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
   "children": [
     {"name": "Cash", "components": [{"type": "RectTransform",
        "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "sizeDelta": [200, 100], "anchoredPosition": [-10, -10]}]},
     {"name": "Panel", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}],
      "children": [
        {"name": "Label", "components": [{"type": "RectTransform",
           "sizeDelta": [100, 40], "anchoredPosition": [0, 50]}]},
        {"name": "Plain"}
      ]},
     {"name": "Heart", "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100], "anchoredPosition": [100, 100]}],
      "children": [
        {"name": "Glow", "components": [{"type": "RectTransform",
           "sizeDelta": [50, 50], "anchoredPosition": [20, 0]}]}
      ]}
   ]}
]})";

// The expected rectangle is in window pixels, with min as its lower left corner.
struct LayoutCase {
    const char* path;
    glm::vec2 window;
    glm::vec2 min, size;
};

class RectTransformTest : public test::EngineFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndSizeHoldAtEveryWindowSize) {
    loadScene(kHud);
    // Cash at 1280x720 has its pivot at (1280 - 10, 720 - 10), so its lower left is (1270 - 200,
    // 710 - 100) = (1070, 610). At 2560x1440 the scale is 1440 / 720 = 2 and doubles offset and
    // size. At 1920x720 it stays 1, as only the height counts. Heart at scale 0.5 is 50 wide
    // around (100, 100); Glow's offset shrinks with it to 10, so its centre is at 110 and its left
    // edge at 110 - 12.5 = 97.5.
    const LayoutCase cases[] = {
        // Pinned to the top right corner: follows the corner, scales with height.
        {"/Canvas/Cash", {1280, 720}, {1070, 610}, {200, 100}},
        {"/Canvas/Cash", {2560, 1440}, {2140, 1220}, {400, 200}},
        {"/Canvas/Cash", {1920, 720}, {1710, 610}, {200, 100}},
        // Stretched with a margin.
        {"/Canvas/Panel", {1280, 720}, {10, 10}, {1260, 700}},
        {"/Canvas/Panel", {2560, 1440}, {20, 20}, {2520, 1400}},
        // Centred in its parent, offset up.
        {"/Canvas/Panel/Label", {1280, 720}, {590, 390}, {100, 40}},
        {"/Canvas/Panel/Label", {2560, 1440}, {1180, 780}, {200, 80}},
        // An object without a rect fills its parent.
        {"/Canvas/Panel/Plain", {1280, 720}, {10, 10}, {1260, 700}},
        // A scaled element shrinks about its pivot, and its children with it.
        {"/Canvas/Heart", {1280, 720}, {75, 75}, {50, 50}},
        {"/Canvas/Heart/Glow", {1280, 720}, {97.5f, 87.5f}, {25, 25}},
        {"/Canvas/Heart", {2560, 1440}, {150, 150}, {100, 100}},
        {"/Canvas/Heart/Glow", {2560, 1440}, {195, 175}, {50, 50}},
        // The canvas is the window.
        {"/Canvas", {800, 600}, {0, 0}, {800, 600}},
    };
    for (const auto& c : cases) {
        ScreenRect r = RectTransform::rectOf(obj(c.path), c.window);
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(int(c.window.x)) + "x" +
                     std::to_string(int(c.window.y)));
        EXPECT_NEAR(r.min.x, c.min.x, 1e-3);
        EXPECT_NEAR(r.min.y, c.min.y, 1e-3);
        EXPECT_NEAR(r.size.x, c.size.x, 1e-3);
        EXPECT_NEAR(r.size.y, c.size.y, 1e-3);
    }
}

// The player's HUD scale makes every element larger where it is anchored: a
// corner piece stays in its corner, a stretched panel still fills the window,
// and a touch finds the element where it is drawn.
TEST_F(RectTransformTest, HudScaleEnlargesElementsInPlace) {
    loadScene(kHud);
    // The scale is held by UiSystem and affects only canvases that ask for it. This one has not
    // yet, so Cash keeps its width of 200.
    UiSystem::get().setHudScale(1.5f);
    EXPECT_NEAR(RectTransform::rectOf(obj("/Canvas/Cash"), {1280, 720}).size.x, 200.0f, 1e-3)
        << "a canvas made for one layout followed the HUD scale";
    // The field is set by its reflected name, the same name a scene file would use.
    setReflectedField(*obj("/Canvas").getComponent<Canvas>(), "hudScaled", true);
    // At 1.5 Cash is 300 by 150 with a margin of 15, so min is 1280 - 15 - 300 = 965 and 720 - 15
    // - 150 = 555. Panel's margin also grows from 10 to 15, giving a width of 1280 - 30 = 1250.
    // Label's centre moves up by 75 to 435, and half its height of 60 below that is 405. The
    // canvas itself stays as large as the window.
    const LayoutCase cases[] = {
        {"/Canvas/Cash", {1280, 720}, {965, 555}, {300, 150}},
        {"/Canvas/Panel", {1280, 720}, {15, 15}, {1250, 690}},
        {"/Canvas/Panel/Label", {1280, 720}, {565, 405}, {150, 60}},
        {"/Canvas", {1280, 720}, {0, 0}, {1280, 720}},
    };
    for (const auto& c : cases) {
        ScreenRect r = RectTransform::rectOf(obj(c.path), c.window);
        SCOPED_TRACE(c.path);
        EXPECT_NEAR(r.min.x, c.min.x, 1e-3);
        EXPECT_NEAR(r.min.y, c.min.y, 1e-3);
        EXPECT_NEAR(r.size.x, c.size.x, 1e-3);
        EXPECT_NEAR(r.size.y, c.size.y, 1e-3);
    }
    // Back at 1 the same scene measures 200 again, so the enlargement leaves nothing behind in the
    // elements.
    UiSystem::get().setHudScale(1.0f);
    EXPECT_NEAR(RectTransform::rectOf(obj("/Canvas/Cash"), {1280, 720}).size.x, 200.0f, 1e-3);
}

TEST_F(RectTransformTest, WidthMatchScalesWithWidth) {
    loadScene(R"({"objects": [{"name": "C", "components": [
        {"type": "Canvas", "referenceResolution": [1000, 500], "matchWidthOrHeight": 0}],
        "children": [{"name": "Box", "components": [{"type": "RectTransform",
           "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]}]}]}]})");
    // The width ratio is 2000 / 1000 = 2 and the height ratio 500 / 500 = 1. With a match of 0
    // only the width counts, so the box of 100 becomes 200.
    ScreenRect r = RectTransform::rectOf(obj("/C/Box"), {2000, 500});
    EXPECT_FLOAT_EQ(r.size.x, 200);
    EXPECT_FLOAT_EQ(r.min.x, 0);
}

TEST_F(RectTransformTest, ExpandKeepsTheWholeReferenceOnScreenAtAnyShape) {
    // A bar as wide as the reference, centred: it must fit a narrow or tall window.
    loadScene(R"({"objects": [{"name": "C", "components": [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "expand": true}],
        "children": [{"name": "Bar", "components": [{"type": "RectTransform",
           "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [1920, 100]}]}]}]})");
    struct Case {
        glm::vec2 window;
        // The expected scale is the smaller of the two ratios. For 800x600 the width gives 800 /
        // 1920, about 0.417, and the height 600 / 1080, about 0.556, so the width decides. For
        // 2560x1080 the height decides with 1, and the bar leaves space at both sides.
        float scale;
    } cases[] = {{{1920, 1080}, 1.0f},
                 {{1280, 720}, 2.0f / 3.0f},
                 {{800, 600}, 800.0f / 1920.0f},
                 {{720, 1280}, 720.0f / 1920.0f},
                 {{2560, 1080}, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)));
        const ScreenRect r = RectTransform::rectOf(obj("/C/Bar"), c.window);
        EXPECT_NEAR(r.size.x, 1920 * c.scale, 1e-2);
        EXPECT_NEAR(r.size.y, 100 * c.scale, 1e-2);
        // Both ends of the bar must lie inside the window. The small tolerance allows for float
        // rounding where the bar is exactly as wide as the window.
        EXPECT_GE(r.min.x, -1e-2);
        EXPECT_LE(r.min.x + r.size.x, c.window.x + 1e-2);
        EXPECT_NEAR(r.min.y + r.size.y / 2, c.window.y / 2, 1e-2);
    }
}

TEST_F(RectTransformTest, LayoutSkipsHiddenObjectsAndOrdersCanvases) {
    // Top comes first in the file but has the higher sortOrder, so its canvas must be listed last.
    loadScene(R"({"objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}],
       "children": [{"name": "A"}]},
      {"name": "Bottom", "components": [{"type": "Canvas", "sortOrder": 0}],
       "children": [{"name": "B"}, {"name": "Hidden", "active": false}]}
    ]})");
    std::vector<std::string> order;
    for (auto& e : UiSystem::get().layout({800, 600})) order.push_back(e.object->path());
    // Canvases run from the lowest sortOrder to the highest, each parent before its child, and the
    // inactive object is left out.
    EXPECT_EQ(order, (std::vector<std::string>{"/Bottom", "/Bottom/B", "/Top", "/Top/A"}));
}

}  // namespace
}  // namespace ct
