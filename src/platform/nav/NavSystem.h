#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavBuildCache.h"

#include <glm/glm.hpp>

namespace ct {

class NavMeshAgent;
class NavMeshData;

// The engine's navigation: the scene's meshes (one per surface; a point
// belongs to the nearest) and the agents walking on them.
// Agents move at the start of each frame by that frame's game time; path
// searches are spread over frames, at most `pathsPerFrame` each frame.
class NavSystem : public System {
public:
    static NavSystem& get();
    static NavSystem* find();

    // Replaces every mesh with this one (null: none).
    void setMesh(std::shared_ptr<NavMeshData> mesh);
    void addMesh(std::shared_ptr<NavMeshData> mesh);
    void removeMesh(const NavMeshData* mesh);
    // The first mesh, or null.
    NavMeshData* mesh() const { return meshes_.empty() ? nullptr : meshes_.front().get(); }
    const std::vector<std::shared_ptr<NavMeshData>>& meshes() const { return meshes_; }
    // The mesh with the nearest point to `p` within maxDistance, or null.
    std::shared_ptr<NavMeshData> meshNear(const glm::vec3& p, float maxDistance,
                                          glm::vec3* nearest = nullptr,
                                          uint32_t* ref = nullptr) const;
    unsigned generation() const { return generation_; }
    // Meshes built from scenes, kept across scene loads.
    NavBuildCache& buildCache() { return buildCache_; }

    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    void requestPath(NavMeshAgent& a);
    // Moves every active agent by `dt` seconds (a frame does this by itself).
    void update(float dt);
    void beginFrame() override;

    int pathsPerFrame = 16;

private:
    std::vector<std::shared_ptr<NavMeshData>> meshes_;
    unsigned generation_ = 1;
    std::vector<NavMeshAgent*> agents_;
    std::deque<Ref<NavMeshAgent>> queue_;
    NavBuildCache buildCache_;
};

}  // namespace ct
