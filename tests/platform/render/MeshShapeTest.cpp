/*
 * Loads small JSON scenes into a real engine and checks what a mesh shape makes of its fields:
 * parts, bounds, wheel motion, world placement and its entry in the engine's active list. Most
 * tests build scene text with oneShape, load it with loadScene or restartWith, then read the
 * component back through shape(). Models live in the shapeModels() registry, which outlasts an
 * engine, so a test adds its model first and restarts afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ActiveSet.h"
#include "platform/core/Json.h"
#include "platform/core/MeshShape.h"
#include "platform/core/ShapeModels.h"
#include "support/EngineFixture.h"

namespace ct::test {

namespace {

// Text in `where` lands before the "components" key, so it must bring its own trailing comma. With
// empty `fields` the comma after the type is dropped, which keeps the JSON valid.
std::string oneShape(const std::string& fields, const std::string& where = "") {
    return R"({"name": "T", "objects": [{"name": "Thing", )" + where + R"("components": [
        {"type": "MeshShape")" +
           (fields.empty() ? "" : ", ") + fields + "}]}]}";
}

// bounds() gives a centre and half extents, so a centre y of 1 with a half height of 1 reaches
// from 0 to 2.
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
    // Looks the component up afresh on each call, so it works after a restart, but a reference
    // kept from before one is dead. The scene must hold /Thing with a MeshShape, as neither lookup
    // is checked.
    MeshShape& shape() { return *obj("/Thing").getComponent<MeshShape>(); }
    void restartWith(const std::string& fields) {
        // Destroys the old engine before the new one is built; assigning alone would have both
        // alive for a moment.
        engine.reset();
        engine = std::make_unique<Engine>(config);
        loadScene(oneShape(fields));
    }
};

TEST_F(MeshShapeTest, SceneFilesNameShapesByWord) {
    loadScene(oneShape(
        R"("primitive": "capsule", "model": "none", "pattern": "road", "size": [1, 2, 1])"));
    EXPECT_EQ(shape().primitive, MeshShape::Primitive::Capsule);
    EXPECT_EQ(shape().pattern, MeshShape::Pattern::Road);
    // "none" is stored as a null model, and modelName() turns that null back into the word.
    EXPECT_EQ(shape().model, nullptr);
    EXPECT_EQ(shape().modelName(), "none");
    restartWith(R"("model": "car")");
    ASSERT_NE(shape().model, nullptr);
    // Comparing addresses shows that the shape points at the registry's own entry.
    EXPECT_EQ(shape().model, shapeModels().find("car"));
    EXPECT_EQ(shape().type().field("model")->get(shape()), "car");
}

TEST_F(MeshShapeTest, UnknownWordsFailTheLoadNamingTheField) {
    struct Case {
        std::string fields, mustSay;
    } cases[] = {
        {R"("primitive": "cube")", "unknown 'cube'"},
        {R"("primitive": 2)", "expected one of box, sphere, capsule, cylinder, plane"},
        {R"("model": "frog")", "unknown 'frog', expected one of none, "},
        {R"("model": 3)", "expected one of none, "},
        {R"("pattern": "stripes")", "unknown 'stripes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto errors = loadErrors(oneShape(c.fields));
        ASSERT_EQ(errors.size(), 1u);
        // Cuts the field name out from between the first two quotes: in "primitive": "cube" the
        // second quote is at index 10, so 9 characters are taken from index 1.
        const std::string field = c.fields.substr(1, c.fields.find('"', 1) - 1);
        EXPECT_NE(errors[0].find("/Thing"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(field), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mustSay), std::string::npos) << errors[0];
    }
    // The choices are the models registered so far.
    const std::string said = loadErrors(oneShape(R"("model": "frog")")).at(0);
    for (const char* registered : {"arrow", "building", "car"})
        EXPECT_NE(said.find(registered), std::string::npos) << said;
}

TEST_F(MeshShapeTest, CapsuleKeepsRoundEndsInsideItsSize) {
    loadScene(oneShape(R"("primitive": "capsule", "size": [0.6, 2, 0.6], "offset": [0, 1, 0])"));
    auto parts = shape().parts();
    int spheres = 0, cylinders = 0;
    for (auto& p : parts) {
        // Each comparison adds 0 or 1, so the loop counts parts by kind.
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
    // The offset lifts the centre to 1, and the half extents are 0.6 / 2 across and 2 / 2 up, so
    // the caps add nothing to the height.
    EXPECT_NEAR(c.y, 1.0f, 1e-5f);
    EXPECT_NEAR(e.x, 0.3f, 1e-5f);
    EXPECT_NEAR(e.y, 1.0f, 1e-5f);
}

TEST_F(MeshShapeTest, StockModelsStandOnTheGroundAtTheirSize) {
    // Size multiplies the car, so the second row's limits are twice the first's. The building
    // comes out about as large as its size says: 30 high, and 12 / 2 = 6 to the side with a little
    // room for trim.
    struct Case {
        const char* fields;
        float minHeight, maxHeight, maxHalfWidth;
    } cases[] = {
        {R"("model": "car")", 1.4f, 1.8f, 1.2f},
        {R"("model": "car", "size": [2, 2, 2])", 2.8f, 3.6f, 2.4f},
        {R"("model": "building", "size": [12, 30, 10])", 29.9f, 30.5f, 6.2f},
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

namespace {

// A box 1 high centred at 0.5 has its foot at y = 0, so scaling its height leaves it standing on
// the ground.
void buildPost(ModelParts& b, const MeshShape& m) {
    b.add(MeshShape::Primitive::Box, {0, 0.5f, 0}, {0.2f, 1, 0.2f}, m.color);
}
void buildTestPerson(ModelParts& b, const MeshShape& m) {
    buildPerson(b, {m.color, m.color, m.color}, m.pose);
}

}  // namespace

// A model added by name, as the game adds its people: built from the shape's
// fields, then scaled by its size and moved by its offset.
TEST_F(MeshShapeTest, AModelAddedByNameIsBuiltFromTheShapesFields) {
    // Must come before the load, since a model word is accepted only once it is registered.
    shapeModels().add("test-post", buildPost);
    restartWith(R"("model": "test-post", "size": [1, 3, 1], "offset": [2, 0, 0],
                   "color": [0.1, 0.2, 0.3, 1], "emission": 0.5)");
    auto parts = shape().parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].color, glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // buildPost passes on no emission, so the part gets it from the shape by another way.
    EXPECT_EQ(parts[0].emission, 0.5f);
    // The post's own 0.2 x 1 x 0.2 times the size 1, 3, 1.
    EXPECT_EQ(parts[0].size, glm::vec3(0.2f, 3, 0.2f));
    EXPECT_NEAR(lowest(shape()).y, 0.0f, 1e-5f);
    EXPECT_NEAR(highest(shape()).y, 3.0f, 1e-5f);
    // The offset puts the centre at x = 2, less half the width of 0.1.
    EXPECT_NEAR(lowest(shape()).x, 1.9f, 1e-5f);
    EXPECT_EQ(shape().type().field("model")->get(shape()), "test-post");
}

TEST_F(MeshShapeTest, APersonTakesThePoseItIsGiven) {
    shapeModels().add("test-person", buildTestPerson);
    restartWith(R"("model": "test-person")");
    EXPECT_GT(highest(shape()).y, 1.5f);
    EXPECT_LT(highest(shape()).z, 0.2f);
    // No frame runs between setting the pose and reading the bounds, so the parts must follow the
    // pose at once.
    shape().pose.aim = 1;  // both arms forward
    EXPECT_GT(highest(shape()).z, 0.5f);
    // Clears the aim first, or the raised arms would carry over into the fall.
    shape().pose = {};
    shape().pose.fall = 1;  // on his back
    EXPECT_LT(highest(shape()).y, 0.5f);
    // The body's length now runs along negative z, behind where he stood.
    EXPECT_LT(lowest(shape()).z, -1.4f);
}

TEST_F(MeshShapeTest, CarWheelsRollWithTheCarAndSteerIntoTurns) {
    loadScene(oneShape(R"("model": "car")"));
    Transform& t = obj("/Thing").transform();
    engine->runFrames(2);
    // Later checks compare with this value, so whatever the first frames added to the spin does
    // not matter.
    const float spin0 = shape().wheelSpin;
    // 0.1 m forward over one frame rolls wheels of 0.36 m radius by 0.278 rad.
    t.setPosition(t.position() + t.forward() * 0.1f);
    engine->frame();
    EXPECT_NEAR(shape().wheelSpin - spin0, 0.1f / 0.36f, 1e-3f);
    // Moving back by the same distance must unwind the spin, so it carries a sign.
    t.setPosition(t.position() - t.forward() * 0.1f);
    engine->frame();
    EXPECT_NEAR(shape().wheelSpin, spin0, 1e-3f);
    EXPECT_NEAR(shape().wheelSteer, 0.0f, 1e-4f);

    // Turning right (positive yaw) turns the front wheels right, up to 30 degrees.
    for (int i = 0; i < 30; ++i) {
        // The car turns on the spot, 2 a frame and 60 in all, so the steering comes from the
        // change of yaw and has to stop at its limit.
        t.rotate({0, 2, 0});
        engine->frame();
    }
    EXPECT_GT(shape().wheelSteer, 20.0f);
    EXPECT_LE(shape().wheelSteer, 30.0f);

    // Paused: nothing rolls.
    engine->setTimeScale(0);
    // At normal speed the 0.5 m move below would roll the wheels by 0.5 / 0.36, about 1.39 rad;
    // paused, the spin must stay exactly equal.
    const float spin1 = shape().wheelSpin;
    t.setPosition(t.position() + t.forward() * 0.5f);
    engine->frame();
    EXPECT_EQ(shape().wheelSpin, spin1);
}

}  // namespace ct::test

namespace ct::test {

namespace {

// A path that finds nothing counts as not listed; an object that is found must have a MeshShape.
bool listed(Engine& e, const std::string& path) {
    GameObject* o = e.find(path);
    return o && ActiveSet<MeshShape>::of(e).contains(*o->getComponent<MeshShape>());
}

}  // namespace

TEST_F(MeshShapeTest, TheWindowsListHoldsExactlyTheShapesOnShow) {
    loadScene(R"({"name": "T", "objects": [
        {"name": "Street", "children": [
            {"name": "A", "components": [{"type": "MeshShape"}]},
            {"name": "B", "components": [{"type": "MeshShape"}], "children": [
                {"name": "C", "components": [{"type": "MeshShape"}]}]}]},
        {"name": "Off", "components": [{"type": "MeshShape", "enabled": false}]},
        {"name": "Hidden", "active": false, "components": [{"type": "MeshShape"}]}]})");
    // This one reference is used to the end, through scene changes too, because the list belongs
    // to the engine.
    auto& set = ActiveSet<MeshShape>::of(*engine);
    EXPECT_EQ(set.size(), 3u);
    for (const char* p : {"/Street/A", "/Street/B", "/Street/B/C"})
        EXPECT_TRUE(listed(*engine, p)) << p;
    EXPECT_FALSE(listed(*engine, "/Off"));
    EXPECT_FALSE(listed(*engine, "/Hidden"));

    obj("/Street").setActive(false);
    EXPECT_EQ(set.size(), 0u);
    // B is switched off while its parent is off, so bringing Street back shows A alone: B keeps
    // its own flag and hides C beneath it.
    obj("/Street/B").setActive(false);
    obj("/Street").setActive(true);
    EXPECT_EQ(set.size(), 1u);
    EXPECT_TRUE(listed(*engine, "/Street/A"));
    obj("/Street/B").setActive(true);
    EXPECT_EQ(set.size(), 3u);

    obj("/Off").getComponent<MeshShape>()->setEnabled(true);
    obj("/Hidden").setActive(true);
    obj("/Street/A").getComponent<MeshShape>()->setEnabled(false);
    // Three on show, plus Off and Hidden, less A.
    EXPECT_EQ(set.size(), 4u);
    EXPECT_FALSE(listed(*engine, "/Street/A"));

    // Destroying B takes its child C along, leaving Off and Hidden. The count is read after a
    // frame, so removal may wait until then.
    engine->destroy(&obj("/Street/B"));
    engine->frame();
    EXPECT_EQ(set.size(), 2u);
    for (MeshShape* s : set.items()) EXPECT_TRUE(s->alive() && s->gameObject().activeInHierarchy());

    // A new scene takes every shape of the old one off the list.
    loadScene(oneShape(""));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.items()[0], &shape());
}

TEST_F(MeshShapeTest, WorldPartsFollowTheObjectAndItsParent) {
    loadScene(R"({"name": "T", "objects": [{"name": "Base", "position": [10, 0, 0], "children": [
        {"name": "Thing", "position": [0, 2, 0], "components": [{"type": "MeshShape", "size": [2, 1, 1]}]}]}]})");
    const MeshShape& s = *obj("/Base/Thing").getComponent<MeshShape>();
    ASSERT_EQ(s.worldParts().size(), 1u);
    EXPECT_EQ(s.worldParts()[0].centre, glm::vec3(10, 2, 0));
    // The radius is half the box's diagonal: sqrt(4 + 1 + 1) / 2, about 1.22.
    EXPECT_NEAR(s.worldParts()[0].radius, 0.5f * std::sqrt(6.0f), 1e-5f);
    // Only the parent moves and no frame runs, yet the child's next read must show it.
    obj("/Base").transform().setPosition({0, 0, 5});
    EXPECT_EQ(s.worldParts()[0].centre, glm::vec3(0, 2, 5));
    // A negative scale sets the mirrored flag while the part's size stays positive.
    obj("/Base").transform().setLocalScale({-1, 1, 1});
    EXPECT_TRUE(s.worldParts()[0].mirrored);
    EXPECT_EQ(s.worldParts()[0].size, glm::vec3(2, 1, 1));
    obj("/Base/Thing").getComponent<MeshShape>()->size = {4, 1, 1};
    EXPECT_EQ(s.worldParts()[0].size, glm::vec3(4, 1, 1));
}

}  // namespace ct::test
