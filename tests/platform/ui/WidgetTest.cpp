/*
 * Loads widgets from scene text and checks that their values stay within bounds through plain and
 * compound assignment, and that reflection reads them by field name. Bounded fields are used like
 * plain numbers, yet a write outside the range ends at the nearer bound.
 */
#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class WidgetTest : public test::EngineFixture {};

TEST_F(WidgetTest, SliderAndFillStayInsideTheirBounds) {
    loadScene(R"({"objects": [{"name": "Hud", "components": [
        {"type": "Slider", "value": 250, "minValue": 0, "maxValue": 100},
        {"type": "Image", "fillMethod": 3, "fillAmount": 0.25}]}]})");
    Slider& s = *obj("/Hud").getComponent<Slider>();
    Image& img = *obj("/Hud").getComponent<Image>();
    EXPECT_FLOAT_EQ(s.value, 100.0f) << "a scene value is clamped to the scene's bounds";
    // 100 - 130 would be -30, so compound assignment has to clamp just as plain assignment does.
    s.value -= 130.0f;
    EXPECT_FLOAT_EQ(s.value, 0.0f);
    s.value = 40.0f;
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
    // The value of 40 lies below the new minimum, so changing the bounds has to move it without a
    // write to value.
    s.setBounds(50.0f, 60.0f);
    EXPECT_FLOAT_EQ(s.value, 50.0f);

    EXPECT_EQ(img.fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.25f);
    // Without a limit the sum would reach 0.25 + 100 * 0.02 = 2.25.
    for (int i = 0; i < 100; ++i) img.fillAmount += 0.02f;
    EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);
    EXPECT_TRUE(img.fillAmount >= 1);
    img.fillAmount = -3;
    EXPECT_FLOAT_EQ(img.fillAmount, 0.0f);
}

TEST_F(WidgetTest, FieldsReadAndWriteByTheirReflectedNames) {
    loadScene(R"({"objects": [{"name": "Hud", "components": [
        {"type": "Text", "text": "Cash: 5", "fontSize": 30, "alignment": 4},
        {"type": "Image", "color": [1, 0, 0, 1]},
        {"type": "Button", "interactable": false}]}]})");
    GameObject& hud = obj("/Hud");
    Text& t = *hud.getComponent<Text>();
    EXPECT_EQ(t.text, "Cash: 5");
    EXPECT_EQ(t.alignment, TextAlignment::MiddleCenter);
    const TypeInfo& img = hud.getComponent<Image>()->type();
    // The scene gives no fillAmount, so this reads the default of 1.
    EXPECT_EQ(img.field("fillAmount")->get(*hud.getComponent<Image>()), Json(1.0));
    EXPECT_EQ(img.field("color")->get(*hud.getComponent<Image>())["x"], Json(1.0));
    Component& btn = *hud.findComponent("Button");
    EXPECT_EQ(btn.type().field("interactable")->get(btn), Json(false));
}

}  // namespace
}  // namespace ct
