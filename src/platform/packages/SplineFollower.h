#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/TransformWatcher.h"

namespace ct {

// Moves its object along a smooth path through waypoints at a speed (m/s of
// path length): start, pause (for a time, or until resumed), resume, stop,
// change speed; disabling the component holds it where it is.
//
// The waypoints are `waypoints` in order, or else the children of `path`.
class SplineFollower : public Component {
public:
    ~SplineFollower() override;
    enum class LoopType { Once = 0, Loop = 1, PingPong = 2 };

    static void reflect(TypeBuilder<SplineFollower>& t);

    // Starts moving from the point of the path nearest to the object, so a
    // car placed on its road does not jump.
    void startMove();
    // Holds the object; after `seconds` of game time it moves on by itself,
    // or, with 0, only when resumed.
    void pause(float seconds);
    void resume();
    void stop();
    void changeSpeed(float newSpeed);

    bool isMoving() const { return moving_; }
    bool isPaused() const { return paused_; }
    float distanceTravelled() const { return distance_; }
    float pathLength();
    glm::vec3 pointAt(float distance);

    void start() override;
    void update() override;

    // Fields.
    Ref<GameObject> path;
    std::vector<Ref<GameObject>> waypoints;
    float speed = 5.0f;
    int loopType = static_cast<int>(LoopType::Loop);
    bool moveOnStart = false;
    bool orientToPath = true;
    bool smooth = true;

private:
    struct Sample {
        float distance;
        glm::vec3 position;
    };
    // Hears of changes to one waypoint the table was built from.
    struct WaypointWatch final : TransformWatcher {
        SplineFollower* owner = nullptr;
        Transform* watched = nullptr;
        void transformChanged() override { owner->waypointsMoved_ = true; }
        void transformGone() override {
            owner->waypointsMoved_ = true;
            watched = nullptr;
        }
    };

    bool collectPoints(std::vector<glm::vec3>& out);
    void collectObjects(std::vector<GameObject*>& out);
    bool sameSources() const;
    void watchSources();
    void unwatchSources();
    bool rebuild();  // false when there is no usable path
    void place();
    float nearestDistance(const glm::vec3& p) const;
    glm::vec3 sampleAt(float d, glm::vec3* tangent) const;

    std::vector<glm::vec3> points_;
    std::vector<GameObject*> sources_;          // the waypoint objects the table was built from
    const GameObject* sourcePath_ = nullptr;    // the path they were the children of, if any
    unsigned sourceChildren_ = 0;               // and its children's version then
    std::unique_ptr<WaypointWatch[]> watches_;  // one on each of them
    bool waypointsMoved_ = true;                // since the table was built
    std::vector<Sample> table_;
    bool closed_ = false;
    bool moving_ = false;
    bool paused_ = false;
    float pauseLeft_ = 0.0f;  // > 0: resume after this long
    float distance_ = 0.0f;
    float direction_ = 1.0f;
    bool warned_ = false;
};

}  // namespace ct
