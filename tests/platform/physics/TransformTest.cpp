/*
 * Checks turning about a point, rotation helpers, component lookup up the tree and the choice of
 * lights, on objects made in code or loaded from small JSON scenes. The expected numbers rest on
 * +Z being forward and a positive yaw turning it towards +X. Where a test destroys something, it
 * runs a frame before looking again.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using namespace ct;

namespace {

// The tolerance applies to each axis, not to the distance between the points.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public test::EngineFixture {};

TEST_F(TransformTest, RotateAroundCirclesThePointAndTurnsWithIt) {
    GameObject& o = engine->createObject("Orbiter");
    o.transform().setPosition({5, 1, 0});
    const glm::vec3 centre(2, 1, 0);
    // A quarter turn about up: +X of the centre goes to -Z, as a yaw of +90 turns forward to +X.
    o.transform().rotateAround(centre, {0, 1, 0}, 90.0f);
    expectNear(o.transform().position(), {2, 1, -3});
    expectNear(o.transform().forward(), {1, 0, 0});
    // The distance holds over many small steps; a full circle comes home.
    for (int i = 0; i < 270; ++i) o.transform().rotateAround(centre, {0, 2, 0}, 1.0f);
    // 90 + 270 degrees make the full circle. The axis in the loop has length 2, so this also shows
    // that its length doesn't change the angle. The looser tolerance leaves room for rounding over
    // 270 turns.
    expectNear(o.transform().position(), {5, 1, 0}, 1e-3f);
    expectNear(o.transform().forward(), {0, 0, 1}, 1e-3f);
    // No axis, no turn (and no NaN).
    o.transform().rotateAround(centre, {0, 0, 0}, 45.0f);
    // A NaN would fail here too, since it compares false with everything.
    expectNear(o.transform().position(), {5, 1, 0}, 1e-3f);
}

TEST_F(TransformTest, RotateAroundMovesAChildInWorldSpace) {
    GameObject& parent = engine->createObject("Parent");
    parent.transform().setPosition({0, 0, 10});
    // With the parent both moved and turned, local and world coordinates differ. Taking the centre
    // as local would send the child to x = 19 instead of -1.
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = engine->createObject("Child", &parent);
    child.transform().setPosition({1, 0, 10});
    child.transform().rotateAround({0, 0, 10}, {0, 1, 0}, 180.0f);
    expectNear(child.transform().position(), {-1, 0, 10});
}

TEST_F(TransformTest, LookRotationOfNothingIsTheIdentity) {
    // A zero vector has no direction to normalise, so the result needs a defined fallback.
    glm::quat q = math::lookRotation({0, 0, 0});
    EXPECT_FLOAT_EQ(q.w, 1.0f);
    expectNear(q * glm::vec3(0, 0, 1), {0, 0, 1});
    // Turning a body towards it stays finite.
    glm::quat r = math::rotateTowards(quatFromEuler({0, 40, 0}), q, 20.0f);
    EXPECT_FALSE(std::isnan(r.w));
    // Starting 40 degrees away, a step of 20 leaves 20.
    EXPECT_NEAR(math::angle(r, q), 20.0f, 1e-2f);
}

TEST_F(TransformTest, ComponentInParentFindsTheNearestOneUpTheTree) {
    loadScene(R"({"name": "Test", "objects": [
        {"name": "Car", "components": [{"type": "Rigidbody"}], "children": [
            {"name": "Body", "components": [{"type": "Rigidbody"}], "children": [
                {"name": "Seat"}]},
            {"name": "Wheel"}]},
        {"name": "Lamp"}]})");
    auto* car = obj("/Car").getComponent<Rigidbody>();
    auto* body = obj("/Car/Body").getComponent<Rigidbody>();
    EXPECT_EQ(obj("/Car/Body/Seat").getComponentInParent<Rigidbody>(), body);
    EXPECT_EQ(obj("/Car/Body").getComponentInParent<Rigidbody>(), body);  // its own first
    EXPECT_EQ(obj("/Car/Wheel").getComponentInParent<Rigidbody>(), car);
    EXPECT_EQ(obj("/Lamp").getComponentInParent<Rigidbody>(), nullptr);
    // A removed body is skipped for the next one up.
    engine->destroy(body);
    // Destruction waits for the end of the frame, so the lookup is only repeated after one has
    // run. From here on the body pointer must not be followed.
    engine->runFrames(1);
    EXPECT_EQ(obj("/Car/Body/Seat").getComponentInParent<Rigidbody>(), car);
}

TEST_F(TransformTest, PointLightsNeverTakeTheSunsPlace) {
    // The sun comes last and gives no type, so neither scene order nor an explicit type can be
    // what picks it. The two point lights spell their type once as a name and once as a number.
    loadScene(R"({"name": "Test", "objects": [
        {"name": "Bulb", "components": [{"type": "Light", "lightType": "point", "intensity": 0.5, "range": 4}]},
        {"name": "Lamp", "components": [{"type": "Light", "lightType": 1}]},
        {"name": "Sun", "components": [{"type": "Light"}]}]})");
    ASSERT_NE(Light::current(), nullptr);
    EXPECT_EQ(&Light::current()->gameObject(), &obj("/Sun"));
    auto points = Light::pointLights();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(&points[0]->gameObject(), &obj("/Bulb"));
    EXPECT_FLOAT_EQ(points[0]->range, 4.0f);
    // Both point lights are still active, yet neither may be promoted.
    obj("/Sun").setActive(false);
    EXPECT_EQ(Light::current(), nullptr);  // the window falls back to plain daylight
}

TEST_F(TransformTest, UnknownLightTypesFailTheLoadNamingTheField) {
    // A number out of range, an unknown name and a value of the wrong JSON type.
    for (const char* bad :
         {R"("lightType": 3)", R"("lightType": "spot")", R"("lightType": true)"}) {
        auto errors = loadErrors(std::string(R"({"name": "Test", "objects": [
            {"name": "Lamp", "components": [{"type": "Light", )") +
                                 bad + "}]}]}");
        // Stops here when the load succeeds, as the next checks read the first error.
        ASSERT_FALSE(errors.empty()) << bad;
        EXPECT_NE(errors[0].find("Lamp"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("lightType"), std::string::npos) << errors[0];
    }
}

}  // namespace
