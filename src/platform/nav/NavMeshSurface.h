#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/nav/NavBuildSettings.h"

namespace ct {

class NavMeshData;

// Gives the scene its navigation mesh when it wakes: the baked file
// `bakedMesh` (a path under the assets folder), or, without one, a mesh built
// from the scene's static solid colliders on the layers of `layerMask`.
class NavMeshSurface : public Component {
public:
    std::string bakedMesh;
    int layerMask = ~0;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    int tileSize = 128;

    ~NavMeshSurface() override;
    static void reflect(TypeBuilder<NavMeshSurface>& t);

    void awake() override;
    void onDestroy() override;
    // Builds from the scene now and makes it the scene's mesh; false (with an
    // error line) when nothing walkable was found.
    bool build();
    bool loadBaked();
    NavBuildSettings settings() const;
    const std::shared_ptr<NavMeshData>& data() const { return data_; }

private:
    void install(std::shared_ptr<NavMeshData> d);
    std::shared_ptr<NavMeshData> data_;
};

}  // namespace ct
