#include "platform/core/StockModels.h"

#include <glm/gtc/constants.hpp>

#include "platform/core/ShapeModels.h"

namespace ct {

namespace {

using Prim = MeshShape::Primitive;
using M = ModelParts;

const glm::vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const glm::vec4 kHub{0.62f, 0.63f, 0.66f, 1.0f};
const glm::vec4 kGlass{0.16f, 0.22f, 0.28f, 1.0f};

constexpr float kWheelRadius = 0.36f;

void buildCar(ModelParts& b, const MeshShape& m) {
    const glm::vec4 paint = m.color;
    const glm::vec4 roof{paint.r * 0.85f, paint.g * 0.85f, paint.b * 0.85f, paint.a};
    b.add(Prim::Box, {0, 0.68f, 0}, {1.8f, 0.62f, 4.2f}, paint);
    b.add(Prim::Box, {0, 1.25f, -0.25f}, {1.62f, 0.36f, 2.1f}, kGlass);
    b.add(Prim::Box, {0, 1.5f, -0.3f}, {1.56f, 0.16f, 1.9f}, roof);
    // Lamps glow so a car reads at night and in fog.
    for (float x : {-0.62f, 0.62f}) {
        b.add(Prim::Box, {x, 0.78f, 2.1f}, {0.36f, 0.16f, 0.04f}, {1.0f, 0.95f, 0.75f, 1})
            .emission = 1.0f;
        b.add(Prim::Box, {x, 0.8f, -2.1f}, {0.32f, 0.14f, 0.04f}, {0.85f, 0.08f, 0.06f, 1})
            .emission = 0.8f;
    }
    const glm::mat4 axle = M::rotZ(glm::half_pi<float>());
    for (float z : {1.35f, -1.35f}) {
        for (float x : {-0.86f, 0.86f}) {
            glm::mat4 r = M::rotX(m.wheelSpin) * axle;
            if (z > 0) r = M::rotY(glm::radians(m.wheelSteer)) * r;
            b.add(Prim::Cylinder, {x, kWheelRadius, z}, {kWheelRadius * 2, 0.26f, kWheelRadius * 2},
                  kTyre, r);
            // A bar across the hub shows the wheel turning.
            b.add(Prim::Box, {x, kWheelRadius, z}, {0.5f, 0.28f, 0.1f}, kHub, r);
        }
    }
}

void buildBuilding(ModelParts& b, const MeshShape& m) {
    // Unit-sized here; the shape's size makes it metres.
    MeshShape::Part& walls = b.add(Prim::Box, {0, 0.5f, 0}, {1, 1, 1}, m.color);
    walls.pattern = MeshShape::Pattern::Windows;
    const glm::vec4 rim{m.color.r * 0.6f, m.color.g * 0.6f, m.color.b * 0.6f, 1};
    b.add(Prim::Box, {0, 1.0f, 0}, {1.02f, 0.01f, 1.02f}, rim);
}

// An arrow along +Z, 1 m long: a shaft and a head stepped to a point, once
// lying flat and once standing up, so it reads as a pointer from above (the
// car camera) and from level with it (the camera behind the hero) alike. The
// shaft is darker than the head: end on, an arrow pointing away shows the dark
// shaft in the middle of its head, one pointing at the eye only its bright head.
void buildArrow(ModelParts& b, const MeshShape& m) {
    constexpr int kSteps = 5;
    const glm::vec4 shaft{m.color.r * 0.45f, m.color.g * 0.45f, m.color.b * 0.45f, m.color.a};
    for (const glm::mat4& r : {glm::mat4(1.0f), M::rotZ(glm::half_pi<float>())}) {
        b.add(Prim::Box, {0, 0, -0.22f}, {0.2f, 0.08f, 0.56f}, shaft, r);
        for (int i = 0; i < kSteps; ++i) {
            const float w = 0.56f * (1.0f - static_cast<float>(i) / kSteps);
            b.add(Prim::Box, {0, 0, 0.06f + 0.44f * (static_cast<float>(i) + 0.5f) / kSteps},
                  {w, 0.08f, 0.44f / kSteps}, m.color, r);
        }
    }
}

}  // namespace

void addStockModels() {
    ShapeModels& models = shapeModels();
    models.add("car", buildCar, kWheelRadius);
    models.add("building", buildBuilding);
    models.add("arrow", buildArrow);
}

}  // namespace ct
