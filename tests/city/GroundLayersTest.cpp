#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mission/GamePlayFixture.h"
#include "platform/core/ActiveSet.h"
#include "platform/core/MeshShape.h"

namespace ct {
namespace {

// A flat, level ground layer seen from above: its square on the ground and
// its height.
struct Layer {
    std::string name;
    float x0, x1, z0, z1, y;
};

// The level planes of the scene's shapes, squared to the world's axes;
// planes turned any other way are left out.
std::vector<Layer> levelLayers(Engine& engine) {
    std::vector<Layer> out;
    for (MeshShape* shape : ActiveSet<MeshShape>::of(engine).items()) {
        for (const MeshShape::WorldPart& w : shape->worldParts()) {
            if (w.part.primitive != MeshShape::Primitive::Plane) continue;
            const glm::vec3 up = glm::normalize(w.normal * glm::vec3(0, 1, 0));
            const glm::vec3 side = glm::normalize(glm::vec3(w.model[0]));
            if (up.y < 0.999f || std::abs(side.x * side.z) > 1e-4f) continue;
            Layer l{shape->gameObject().name(), 1e9f, -1e9f, 1e9f, -1e9f, w.centre.y};
            for (float a : {-0.5f, 0.5f})
                for (float b : {-0.5f, 0.5f}) {
                    const glm::vec3 c = glm::vec3(w.model * glm::vec4(a, 0.0f, b, 1.0f));
                    l.x0 = std::min(l.x0, c.x);
                    l.x1 = std::max(l.x1, c.x);
                    l.z0 = std::min(l.z0, c.z);
                    l.z1 = std::max(l.z1, c.z);
                }
            out.push_back(l);
        }
    }
    return out;
}

class GroundLayersTest : public test::GamePlayFixture {};

// A layer lying wholly under a wider one just above it can never be seen
// from above the ground, yet the rasteriser still works through every one
// of its pixels each frame.
TEST_F(GroundLayersTest, NoLayerLiesWhollyUnderAnother) {
    start(2);
    const std::vector<Layer> layers = levelLayers(*engine);
    ASSERT_GT(layers.size(), 100u) << "the streets, pavements and ground";
    for (const Layer& low : layers)
        for (const Layer& high : layers) {
            const bool under = high.y > low.y && high.y - low.y < 0.5f;
            const bool inside =
                high.x0 <= low.x0 && high.x1 >= low.x1 && high.z0 <= low.z0 && high.z1 >= low.z1;
            EXPECT_FALSE(under && inside) << low.name << " at " << low.y << " lies wholly under "
                                          << high.name << " at " << high.y;
        }
}

}  // namespace
}  // namespace ct
