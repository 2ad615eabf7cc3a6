#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/packages/DamageRecord.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

using namespace ct;

namespace {

class HealthSliderTest : public test::EngineFixture {
protected:
    // The hero's health shown by a HUD bar whose own bounds are not the health's.
    void scene(const std::string& health) {
        loadScene(R"({"name": "Test", "objects": [
            {"name": "Hud", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1}]},
            {"name": "Hero", "components": [
                {"type": "ThirdPersonController", "useInput": false},
                {"type": "HealthController", "healthSlider": "/Hud", )" +
                  health + R"(}]}]})");
        engine->runFrames(1);
    }
    Slider& bar() { return *obj("/Hud").getComponent<Slider>(); }
    HealthController& health() { return *obj("/Hero").getComponent<HealthController>(); }
};

TEST_F(HealthSliderTest, BarTakesTheHealthScaleAndFollowsEveryChange) {
    scene(R"("maxHealth": 100, "currentHealth": 100)");
    EXPECT_FLOAT_EQ(bar().minValue, 0.0f);
    EXPECT_FLOAT_EQ(bar().maxValue, 100.0f);
    EXPECT_FLOAT_EQ(bar().value, 100.0f);

    // A hit reaches the bar in the same moment, before any frame runs, so a
    // script reading the bar later in this frame sees it.
    DamageRecord hit;
    hit.damageValue = 99;
    obj("/Hero").getComponent<ThirdPersonController>()->takeDamage(hit);
    EXPECT_FLOAT_EQ(bar().value, 1.0f);

    health().resetHealth();
    EXPECT_FLOAT_EQ(bar().value, 100.0f);

    // A script writing the health directly shows on the next frame.
    health().currentHealth = 42.0f;
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(bar().value, 42.0f);

    health().changeHealth(-500.0f);
    EXPECT_FLOAT_EQ(bar().value, 0.0f);
    EXPECT_TRUE(health().isDead());
}

TEST_F(HealthSliderTest, StartsFromTheSceneHealthAndToleratesAMissingBar) {
    scene(R"("maxHealth": 50, "currentHealth": 80)");
    EXPECT_FLOAT_EQ(bar().maxValue, 50.0f);
    EXPECT_FLOAT_EQ(bar().value, 50.0f);  // never above the maximum

    engine->destroy(&obj("/Hud"));
    engine->runFrames(2);
    health().changeHealth(-10.0f);
    engine->runFrames(1);
    EXPECT_FLOAT_EQ(health().currentHealth, 40.0f);
    EXPECT_EQ(errorCount(), 0u);
}

}  // namespace
