#pragma once
// The city the physics and navigation benchmarks share: a 1 km ground and
// 300 buildings in a grid, as the workload describes.
#include <string>

#include "platform/core/Engine.h"
#include "platform/nav/NavGeometry.h"
#include "platform/physics/BoxCollider.h"

namespace ct::bench {

inline EngineConfig quietConfig() {
    EngineConfig c;
    c.echoLog = false;
    return c;
}

inline glm::vec3 buildingCenter(int i, float& height) {
    height = 20.0f + float(i % 7) * 5.0f;
    const int column = i % 20, row = i / 20;
    return {-450.0f + float(column) * 47.0f, height * 0.5f, -450.0f + float(row) * 60.0f};
}

// Ground (top at 0) and buildings as static colliders of the current scene.
inline void buildCity(Engine& e) {
    GameObject& ground = e.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({1000, 1, 1000});
    for (int i = 0; i < 300; ++i) {
        float h;
        glm::vec3 c = buildingCenter(i, h);
        GameObject& b = e.createObject("Building" + std::to_string(i));
        b.transform().setPosition(c);
        b.addComponent<BoxCollider>().setSize({30, h, 30});
    }
}

inline NavGeometry cityGeometry(bool withBuildings) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {500, 0.5f, 500});
    if (withBuildings)
        for (int i = 0; i < 300; ++i) {
            float h;
            glm::vec3 c = buildingCenter(i, h);
            g.addBox(c, {15, h * 0.5f, 15});
        }
    return g;
}

}  // namespace ct::bench
