#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace ct {

class NavMeshAgent;
class NavMeshData;

// The engine's navigation: the scene's mesh and the agents walking on it.
// Agents move at the start of each frame by that frame's game time; path
// searches are spread over frames, at most `pathsPerFrame` each frame.
class NavSystem : public System {
public:
    static NavSystem& get();
    static NavSystem* find();

    void setMesh(std::shared_ptr<NavMeshData> mesh);
    NavMeshData* mesh() const { return mesh_.get(); }
    const std::shared_ptr<NavMeshData>& sharedMesh() const { return mesh_; }
    unsigned generation() const { return generation_; }

    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    void requestPath(NavMeshAgent& a);
    // Moves every active agent by `dt` seconds (a frame does this by itself).
    void update(float dt);
    void beginFrame() override;

    int pathsPerFrame = 16;

private:
    std::shared_ptr<NavMeshData> mesh_;
    unsigned generation_ = 1;
    std::vector<NavMeshAgent*> agents_;
    std::deque<Ref<NavMeshAgent>> queue_;
};

}  // namespace ct
