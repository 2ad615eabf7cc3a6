/*
 * Checks how a component turns and slides its object over game time, by stepping the engine in
 * fixed frames of 0.1 s and comparing where the object faces and stands. Ten such frames make one
 * second, so a rate per second can be read directly as the expected change.
 */
#include <gtest/gtest.h>

#include "platform/packages/AutoMover.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class AutoMoverTest : public test::EngineFixture {};

TEST_F(AutoMoverTest, TurnsAndSlidesAtItsRatesWhileEnabled) {
    // The parent faces +X. A further 90 degrees gives -Z, and -45 leaves 45 in all, halfway
    // between X and Z. Sliding 2 along Z ends at x = 2 in the parent's frame, but at z = 2 in
    // world space.
    struct Case {
        const char* fields;
        glm::vec3 forward;
        glm::vec3 position;
    };
    // One second of game time at each setting; the parent is turned 90 degrees about Y.
    const Case cases[] = {
        {R"("rotationSpeed": [0, 90, 0])", {0, 0, -1}, {0, 0, 0}},
        {R"("rotationSpeed": [0, -45, 0])", {0.7071f, 0, 0.7071f}, {0, 0, 0}},
        {R"("rotationSpeed": [0, 90, 0], "worldSpace": true)", {0, 0, -1}, {0, 0, 0}},
        {R"("moveSpeed": [0, 0, 2])", {1, 0, 0}, {2, 0, 0}},
        {R"("moveSpeed": [0, 0, 2], "worldSpace": true)", {1, 0, 0}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        loadScene(std::string(R"({"objects": [{"name": "Car", "rotation": [0, 90, 0], "children": [
            {"name": "Wheel", "components": [{"type": "AutoMover", )") +
                  c.fields + "}]}]}]}");
        for (int i = 0; i < 10; ++i) engine->frame(0.1);
        Transform& t = obj("/Car/Wheel").transform();
        EXPECT_LT(glm::distance(t.forward(), c.forward), 1e-3f) << c.fields;
        EXPECT_LT(glm::distance(t.position(), c.position), 1e-3f) << c.fields;
    }
}

TEST_F(AutoMoverTest, StopsWhenSwitchedOffOrPaused) {
    loadScene(
        R"({"objects": [{"name": "Wheel", "components": [{"type": "AutoMover", "rotationSpeed": [0, 90, 0]}]}]})");
    AutoMover& m = *obj("/Wheel").getComponent<AutoMover>();
    m.setEnabled(false);
    for (int i = 0; i < 10; ++i) engine->frame(0.1);
    EXPECT_LT(glm::distance(obj("/Wheel").transform().forward(), glm::vec3(0, 0, 1)), 1e-4f);
    m.setEnabled(true);
    engine->setTimeScale(0);
    for (int i = 0; i < 10; ++i) engine->frame(0.1);
    EXPECT_LT(glm::distance(obj("/Wheel").transform().forward(), glm::vec3(0, 0, 1)), 1e-4f);
    engine->setTimeScale(1);
    for (int i = 0; i < 10; ++i) engine->frame(0.1);
    // Exactly one second's turn: the time spent disabled or paused is not made up afterwards.
    EXPECT_LT(glm::distance(obj("/Wheel").transform().forward(), glm::vec3(1, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace ct
