#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "state/PathWalker.h"

namespace ct {

// Walks its object from point to point: the children of `path` in order,
// at random, or backwards in an endless loop. A forward walk stops at the
// last point and goes back to index 0; setting `go` again starts it anew.
class MyWayPoint : public Component, public PathWalker {
public:
    std::vector<Ref<GameObject>> waypoints;  // only its length counts, for random walks
    Ref<GameObject> path;
    int num = 0;
    float minDistance = 1.0f;
    float speed = 1.5f;
    bool rand = false;
    bool go = true;
    bool reverse = false;

    static void reflect(TypeBuilder<MyWayPoint>& t);

    void start() override;
    void update() override;
    void Move();
    void walkBack() override { reverse = true; }
    void setOff() override { go = true; }

private:
    GameObject& point() const;
};

}  // namespace ct
