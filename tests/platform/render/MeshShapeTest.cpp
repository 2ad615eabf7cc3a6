#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/MeshShape.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

std::string oneShape(const std::string& fields, const std::string& where = "") {
    return R"({"name": "T", "objects": [{"name": "Thing", )" + where + R"("components": [
        {"type": "MeshShape")" + (fields.empty() ? "" : ", ") + fields + "}]}]}";
}

glm::vec3 lowest(const MeshShape& m) {
    glm::vec3 c, e;
    m.bounds(c, e);
    return c - e;
}
glm::vec3 highest(const MeshShape& m) {
    glm::vec3 c, e;
    m.bounds(c, e);
    return c + e;
}

}  // namespace

class MeshShapeTest : public EngineFixture {
protected:
    MeshShape& shape() { return *obj("/Thing").getComponent<MeshShape>(); }
    void restartWith(const std::string& fields) {
        engine.reset();
        engine = std::make_unique<Engine>(config);
        loadScene(oneShape(fields));
    }
};

TEST_F(MeshShapeTest, SceneFilesNameShapesByWord) {
    loadScene(oneShape(R"("primitive": "capsule", "model": "none", "pattern": "road", "size": [1, 2, 1])"));
    EXPECT_EQ(shape().primitive, MeshShape::Primitive::Capsule);
    EXPECT_EQ(shape().pattern, MeshShape::Pattern::Road);
    restartWith(R"("model": "officer")");
    EXPECT_EQ(shape().model, MeshShape::Model::Officer);
}

TEST_F(MeshShapeTest, UnknownWordsFailTheLoadNamingTheField) {
    struct Case {
        std::string fields, mustSay;
    } cases[] = {
        {R"("primitive": "cube")", "unknown 'cube'"},
        {R"("primitive": 2)", "expected one of box, sphere, capsule, cylinder, plane"},
        {R"("model": "frog")", "car, character, hero"},
        {R"("pattern": "stripes")", "unknown 'stripes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto errors = loadErrors(oneShape(c.fields));
        ASSERT_EQ(errors.size(), 1u);
        const std::string field = c.fields.substr(1, c.fields.find('"', 1) - 1);
        EXPECT_NE(errors[0].find("/Thing"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mustSay), std::string::npos) << errors[0];
    }
}

TEST_F(MeshShapeTest, CapsuleKeepsRoundEndsInsideItsSize) {
    loadScene(oneShape(R"("primitive": "capsule", "size": [0.6, 2, 0.6], "offset": [0, 1, 0])"));
    auto parts = shape().parts();
    int spheres = 0, cylinders = 0;
    for (auto& p : parts) {
        spheres += p.primitive == MeshShape::Primitive::Sphere;
        cylinders += p.primitive == MeshShape::Primitive::Cylinder;
        // Round ends stay round: the cap's height equals its width.
        if (p.primitive == MeshShape::Primitive::Sphere) {
            EXPECT_FLOAT_EQ(p.size.x, p.size.y);
        }
    }
    EXPECT_EQ(spheres, 2);
    EXPECT_EQ(cylinders, 1);
    glm::vec3 c, e;
    shape().bounds(c, e);
    EXPECT_NEAR(c.y, 1.0f, 1e-5f);
    EXPECT_NEAR(e.x, 0.3f, 1e-5f);
    EXPECT_NEAR(e.y, 1.0f, 1e-5f);
}

TEST_F(MeshShapeTest, ModelsStandOnTheGroundAtTheirSize) {
    struct Case {
        const char* fields;
        float minHeight, maxHeight, maxHalfWidth;
    } cases[] = {
        {R"("model": "character")", 1.7f, 2.0f, 0.5f},
        {R"("model": "hero")", 1.8f, 2.1f, 0.5f},
        {R"("model": "officer")", 1.7f, 2.0f, 0.5f},
        {R"("model": "gangster")", 1.7f, 2.0f, 0.5f},
        {R"("model": "car")", 1.4f, 1.8f, 1.2f},
        {R"("model": "building", "size": [12, 30, 10])", 29.9f, 30.5f, 6.2f},
        {R"("model": "character", "size": [2, 2, 2])", 3.4f, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        restartWith(c.fields);
        EXPECT_NEAR(lowest(shape()).y, 0.0f, 1e-4f);
        EXPECT_GE(highest(shape()).y, c.minHeight);
        EXPECT_LE(highest(shape()).y, c.maxHeight);
        EXPECT_LE(highest(shape()).x, c.maxHalfWidth);
    }
}

TEST_F(MeshShapeTest, CarWheelsRollWithTheCarAndSteerIntoTurns) {
    loadScene(oneShape(R"("model": "car")"));
    Transform& t = obj("/Thing").transform();
    engine->runFrames(2);
    const float spin0 = shape().wheelSpin;
    // 0.1 m forward over one frame rolls wheels of 0.36 m radius by 0.278 rad.
    t.setPosition(t.position() + t.forward() * 0.1f);
    engine->frame();
    EXPECT_NEAR(shape().wheelSpin - spin0, 0.1f / 0.36f, 1e-3f);
    t.setPosition(t.position() - t.forward() * 0.1f);
    engine->frame();
    EXPECT_NEAR(shape().wheelSpin, spin0, 1e-3f);
    EXPECT_NEAR(shape().wheelSteer, 0.0f, 1e-4f);

    // Turning right (positive yaw) turns the front wheels right, up to 30 degrees.
    for (int i = 0; i < 30; ++i) {
        t.rotate({0, 2, 0});
        engine->frame();
    }
    EXPECT_GT(shape().wheelSteer, 20.0f);
    EXPECT_LE(shape().wheelSteer, 30.0f);

    // Paused: nothing rolls.
    engine->setTimeScale(0);
    const float spin1 = shape().wheelSpin;
    t.setPosition(t.position() + t.forward() * 0.5f);
    engine->frame();
    EXPECT_EQ(shape().wheelSpin, spin1);
}

}  // namespace ct::test
