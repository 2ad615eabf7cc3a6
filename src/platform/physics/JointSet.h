#pragma once
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

class btDiscreteDynamicsWorld;

namespace ct {

class BodySync;
class Joint;
class Rigidbody;

// The joints in the world: built once both their bodies are in it, rebuilt
// when a body comes back, and checked after each step for the ones that gave way.
class JointSet {
public:
    JointSet(btDiscreteDynamicsWorld& world, BodySync& bodies) : world_(world), bodies_(bodies) {}

    void add(Joint& j);
    void remove(Joint& j);
    const std::vector<Joint*>& all() const { return joints_; }
    // A body joined: joints waiting for it may be built now.
    void bodyAdded();
    void dropJointsOf(Rigidbody& rb);
    // Before a step: builds what waits and passes on changed break forces.
    void buildPending(float dt);
    // After a step: the joints that broke, with the force they carried, out of the world.
    std::vector<std::pair<Ref<Joint>, float>> takeBroken(float dt);

private:
    void dropConstraint(Joint& j);

    btDiscreteDynamicsWorld& world_;
    BodySync& bodies_;
    std::vector<Joint*> joints_;
};

}  // namespace ct
