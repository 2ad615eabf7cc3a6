/*
 * Loads one person at a time as a MeshShape from scene JSON and checks how tall and wide it
 * measures and which of its parts take the given colour. Both tests get their shape from person(),
 * which replaces the whole engine, so a returned shape must not be used after the next call.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/MeshShape.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// One shape of the people the game adds to the engine's models.
class PeopleModelsTest : public test::EngineFixture {
protected:
    // `fields` is pasted into the component's JSON as it stands, so it holds one or more members
    // joined by commas, with no comma at the end.
    MeshShape& person(const std::string& fields) {
        engine.reset();
        engine = std::make_unique<Engine>(config);
        loadScene(R"({"objects": [{"name": "P", "components": [{"type": "MeshShape", )" + fields +
                  "}]}]}");
        return *obj("/P").getComponent<MeshShape>();
    }
};

TEST_F(PeopleModelsTest, PeopleStandOnTheGroundAtTheirSize) {
    struct Case {
        const char* fields;
        float minHeight, maxHeight;
    } cases[] = {
        {R"("model": "character")", 1.7f, 2.0f},
        {R"("model": "hero")", 1.8f, 2.1f},
        {R"("model": "officer")", 1.7f, 2.0f},
        {R"("model": "gangster")", 1.7f, 2.0f},
        {R"("model": "character", "size": [2, 2, 2])", 3.4f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        glm::vec3 centre, half;
        person(c.fields).bounds(centre, half);
        // Centre less half extent is the lowest point, so the soles rest at height 0 and the next
        // two checks read the top as the height.
        EXPECT_NEAR(centre.y - half.y, 0.0f, 1e-4f);
        EXPECT_GE(centre.y + half.y, c.minHeight);
        EXPECT_LE(centre.y + half.y, c.maxHeight);
        // Half a width against a quarter of the height: at maxHeight 2.0 a person may be 1.0 wide
        // in all.
        EXPECT_LE(half.x, 0.25f * c.maxHeight);
    }
}

// Civilians wear the shape's colour, gangsters carry it on the bandana and
// the hero on his shirt; an officer is always in uniform.
TEST_F(PeopleModelsTest, TheColourDressesEveryoneButTheOfficer) {
    struct Case {
        const char* model;
        bool wearsIt;
    } cases[] = {{"character", true}, {"gangster", true}, {"hero", true}, {"officer", false}};
    const glm::vec4 odd{0.123f, 0.456f, 0.789f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const MeshShape& s = person(std::string(R"("model": ")") + c.model +
                                    R"(", "color": [0.123, 0.456, 0.789, 1])");
        int worn = 0;
        // All four components must match exactly.
        for (const MeshShape::Part& p : s.parts()) worn += p.color == odd;
        EXPECT_EQ(worn > 0, c.wearsIt) << worn;
    }
}

}  // namespace
}  // namespace ct
