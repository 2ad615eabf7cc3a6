/*
 * Holds the loaded meshes and the registered agents, and drives both path planning and movement
 * from the start of each frame. An agent's request waits in a queue of Ref handles until update()
 * lets it plan; the agents then advance. Each change to the mesh list raises the generation
 * number.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"

namespace ct {

NavSystem& NavSystem::get() {
    Engine& e = engine();
    if (auto* s = e.system<NavSystem>()) return *s;
    return e.addSystem(std::make_unique<NavSystem>());
}

// Unlike get(), this adds nothing: the result is null when there is no engine or no navigation
// system in it.
NavSystem* NavSystem::find() {
    if (!Engine::exists()) return nullptr;
    return engine().system<NavSystem>();
}

void NavSystem::setMesh(std::shared_ptr<NavMeshData> mesh) {
    meshes_.clear();
    if (mesh) meshes_.push_back(std::move(mesh));
    ++generation_;  // agents find their place again on the new meshes
}

void NavSystem::addMesh(std::shared_ptr<NavMeshData> mesh) {
    if (!mesh) return;
    meshes_.push_back(std::move(mesh));
    ++generation_;
}

void NavSystem::removeMesh(const NavMeshData* mesh) {
    auto it = std::remove_if(meshes_.begin(), meshes_.end(),
                             [&](const auto& m) { return m.get() == mesh; });
    // A mesh that was not in the list leaves the generation alone, so agents are not made to find
    // their place again for nothing.
    if (it == meshes_.end()) return;
    meshes_.erase(it, meshes_.end());
    ++generation_;
}

std::shared_ptr<NavMeshData> NavSystem::meshNear(const glm::vec3& p, float maxDistance,
                                                 glm::vec3* nearest, uint32_t* ref) const {
    std::shared_ptr<NavMeshData> best;
    float bestDist = 0.0f;
    for (const auto& m : meshes_) {
        glm::vec3 q;
        NavMeshData::PolyRef r = 0;
        if (!m->samplePosition(p, maxDistance, q, &r)) continue;
        float d = glm::length(q - p);
        // The comparison is strict, so of two equally near meshes the one added first wins. The
        // outputs are written only on a hit; when the result is null they keep the caller's
        // values.
        if (!best || d < bestDist) {
            best = m;
            bestDist = d;
            if (nearest) *nearest = q;
            if (ref) *ref = r;
        }
    }
    return best;
}

void NavSystem::addAgent(NavMeshAgent& a) {
    // The agent's own system pointer marks its membership, which keeps it from being listed twice.
    if (a.detail().system == this) return;
    a.detail().system = this;
    agents_.push_back(&a);
}

void NavSystem::removeAgent(NavMeshAgent& a) {
    if (a.detail().system != this) return;
    a.detail().system = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavSystem::requestPath(NavMeshAgent& a) {
    if (a.detail().pending) return;
    a.detail().pending = true;
    queue_.emplace_back(&a);
}

void NavSystem::update(float dt) {
    for (int n = 0; n < pathsPerFrame && !queue_.empty();) {
        NavMeshAgent* a = queue_.front().get();
        queue_.pop_front();
        // Requests whose agent is gone or no longer pending are dropped without counting towards
        // the frame's limit.
        if (!a || !a->detail().pending) continue;
        a->plan();
        ++n;
    }
    // Planning above runs even when time stands still. Written this way, the test turns away NaN
    // as well as zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Walking by index and reading the size anew keeps the loop valid if advancing an agent adds
    // another one.
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent* a = agents_[i];
        if (a->isActiveAndEnabled()) engine().guard(a, "navigation", [&] { a->advance(dt); });
    }
}

void NavSystem::beginFrame() { update(engine().deltaTime()); }

}  // namespace ct
