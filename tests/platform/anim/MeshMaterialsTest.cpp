#include <gtest/gtest.h>

#include "platform/anim/MeshMaterials.h"
#include "platform/core/MeshShape.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

class MeshMaterialsTest : public test::EngineFixture {};

TEST_F(MeshMaterialsTest, SwappingTheFirstSlotChangesTheShapesLook) {
    loadScene(R"({"objects": [
        {"name": "Hazard", "components": [{"type": "MeshShape", "color": [0, 1, 0, 1]}, {"type": "MeshMaterials"}]},
        {"name": "Hero", "components": [{"type": "MeshShape"}, {"type": "MeshMaterials", "materials": [
            {"name": "shirt", "color": [0, 0, 1, 1]}, [1, 1, 1, 1]]}]}]})");
    MeshShape& hazardShape = *obj("/Hazard").getComponent<MeshShape>();
    MeshMaterials& hazard = *obj("/Hazard").getComponent<MeshMaterials>();
    // Without a list it starts from the shape's own look, so a blink can put it back.
    const Material own = hazard.material();
    EXPECT_EQ(own.color, glm::vec4(0, 1, 0, 1));
    hazard.setMaterial({"warning", {1, 0, 0, 1}, 0.8f});
    EXPECT_EQ(hazardShape.color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(hazardShape.emission, 0.8f);
    hazard.setMaterial(own);
    EXPECT_EQ(hazardShape.color, glm::vec4(0, 1, 0, 1));

    // The list is read, changed and given back whole.
    MeshMaterials& hero = *obj("/Hero").getComponent<MeshMaterials>();
    EXPECT_EQ(obj("/Hero").getComponent<MeshShape>()->color, glm::vec4(0, 0, 1, 1));
    std::vector<Material> list = hero.getMaterials();
    ASSERT_EQ(list.size(), 2u);
    std::swap(list[0], list[1]);
    hero.setMaterials(list);
    EXPECT_EQ(obj("/Hero").getComponent<MeshShape>()->color, glm::vec4(1, 1, 1, 1));
    // A script writing the list directly is picked up after the frame's updates.
    hero.materials[0].color = {0.5f, 0.5f, 0.5f, 1};
    engine->frame(0.02);
    EXPECT_EQ(obj("/Hero").getComponent<MeshShape>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(MeshMaterialsTest, BadMaterialIsALoadError) {
    auto errors = loadErrors(R"({"objects": [{"name": "A", "components": [{"type": "MeshMaterials",
        "materials": [{"color": "red"}]}]}]})");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("materials"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace ct
