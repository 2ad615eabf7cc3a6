#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class dtPathCorridor;

namespace ct {

class NavSystem;
class NavMeshData;

// Walks its object over the scene's navigation mesh to a destination, every
// frame: it speeds up by `acceleration`, brakes into the stop, turns towards
// where it goes and comes to rest within `stoppingDistance`. A stopped or
// disabled agent stays where it is. An object moved by anything else is put
// back on the mesh where it was placed.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    bool isStopped = false;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // the object stands this high above the mesh

    NavMeshAgent();
    ~NavMeshAgent() override;
    static void reflect(TypeBuilder<NavMeshAgent>& t);

    // Asks for a path to the mesh point nearest `target`. False when there is
    // no mesh, the agent is off it, or no mesh point lies near the target.
    bool setDestination(const glm::vec3& target);
    glm::vec3 destination() const;
    void resetPath();
    // Places the agent on the mesh at the point nearest `p`; drops its path.
    bool warp(const glm::vec3& p);
    void stop();
    void resume();

    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;
    // Along the path to the destination; 0 without a path.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    // Corners still ahead, the destination last.
    std::vector<glm::vec3> pathCorners() const;

    void onEnable() override;
    void onDisable() override;

    // ---- used by the navigation system ---------------------------------
    struct Detail {
        Detail();
        ~Detail();
        NavSystem* system = nullptr;
        std::unique_ptr<dtPathCorridor> corridor;
        std::shared_ptr<NavMeshData> mesh;  // the one it stands on
        unsigned generation = 0;            // of the system's meshes when placed; 0 when not placed
        glm::vec3 pos{0.0f};                // on the mesh
        glm::vec3 vel{0.0f};
        glm::vec3 destination{0.0f};
        glm::vec3 planned{0.0f};  // destination of the current corridor
        glm::vec3 lastWritten{0.0f};
        float remaining = 0.0f;
        bool hasDestination = false;
        bool hasPath = false;
        bool pending = false;
        bool written = false;
        // The corners ahead as last found, and where from. Along a straight
        // stretch they stay the same, so they are only searched again near the
        // next corner, off that line, after a blocked step or a corridor change.
        static constexpr int kCorners = 4;
        float corners[kCorners * 3] = {};
        unsigned char cornerFlags[kCorners] = {};
        int cornerCount = 0;
        int cornerAge = 0;  // frames since the search
        bool cornersFresh = false;
        glm::vec3 cornersFrom{0.0f};
    };
    Detail& detail() { return detail_; }
    // One frame of movement.
    void advance(float dt);
    // Finds the path to the destination now.
    void plan();

private:
    bool place(const glm::vec3& p);
    void updateRemaining();
    // The corners ahead of the agent, searched again only when they may have
    // changed; `near`: how close to the next corner the search runs every frame.
    int corners(float near);
    bool cornersStillHold(float near) const;
    float remainingAlong(const float* corners, const unsigned char* flags, int n) const;
    Detail detail_;
};

}  // namespace ct
