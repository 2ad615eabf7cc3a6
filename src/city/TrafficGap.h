#pragma once

namespace ct {

class Collider;
class GameObject;
class SplineFollower;

// Keeps a traffic car from driving into a car in front of it: any car body
// (driven, parked or traffic, moving or not) that its volume holds ahead of
// it, in its lane, holds it on its path until the way is clear. This is apart
// from the car's own halting for the player, which other cars read.
class TrafficGap {
public:
    // From the car's trigger stay: remembers a car body in the way.
    void notice(const GameObject& car, const Collider& other);
    // Once per physics step: holds or lets go for what the last step saw.
    // `halted`: the car is stopped for its own reasons; the hold then only
    // keeps count and never resumes it.
    void step(GameObject& car, SplineFollower& path, bool halted);
    bool holding() const { return holding_; }

    // Ahead of the car and within a lane of its centre line.
    static bool inTheWay(const GameObject& car, const Collider& other);

private:
    bool seen_ = false;
    bool holding_ = false;
};

}  // namespace ct
