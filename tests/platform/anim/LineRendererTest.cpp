/*
 * Checks how a LineRenderer stores its points, gives them in world space and answers a bad index.
 */
#include <gtest/gtest.h>

#include "platform/anim/LineRenderer.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class LineRendererTest : public test::EngineFixture {};

TEST_F(LineRendererTest, PointsInWorldOrLocalSpaceAndBadIndexesReported) {
    loadScene(R"({"objects": [{"name": "Gun", "position": [1, 0, 0], "components": [
        {"type": "LineRenderer", "enabled": false, "positions": [[0, 0, 0], [0, 0, 5]]}]}]})");
    LineRenderer& line = *obj("/Gun").getComponent<LineRenderer>();
    EXPECT_FALSE(line.enabled());
    EXPECT_EQ(line.positionCount(), 2);
    line.setPosition(1, {3, 4, 5});
    EXPECT_EQ(line.getPosition(1), glm::vec3(3, 4, 5));
    EXPECT_EQ(line.worldPoints()[1], glm::vec3(3, 4, 5));
    line.useWorldSpace = false;
    // The stored point is unchanged, but it now counts as local, so the object's x of 1 is added:
    // (3, 4, 5) becomes (4, 4, 5).
    EXPECT_EQ(line.worldPoints()[1], glm::vec3(4, 4, 5));
    // Two points allow indexes 0 and 1; writing to 2 is logged and does not lengthen the line.
    line.setPosition(2, {9, 9, 9});
    EXPECT_TRUE(engine->log().contains("LineRenderer on '/Gun': no point 2 (it has 2)"));
    EXPECT_EQ(line.positionCount(), 2);
}

}  // namespace
}  // namespace ct
