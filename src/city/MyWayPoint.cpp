/*
 * Moves its object straight towards one child of the path at a time. Each update measures the
 * distance to the child numbered `num`: beyond `minDistance` it takes a step, otherwise it picks
 * the next number and moves on from the following update. `start` sets the first number, so a
 * `num` set before it is lost.
 */
#include "city/MyWayPoint.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace ct {

void MyWayPoint::reflect(TypeBuilder<MyWayPoint>& t) {
    t.field("waypoints", &MyWayPoint::waypoints)
        .field("path", &MyWayPoint::path)
        .field("num", &MyWayPoint::num)
        .field("minDistance", &MyWayPoint::minDistance)
        .field("speed", &MyWayPoint::speed)
        .field("rand", &MyWayPoint::rand)
        .field("go", &MyWayPoint::go)
        .field("reverse", &MyWayPoint::reverse)
        .method("Move", &MyWayPoint::Move);
}

GameObject& MyWayPoint::point() const {
    const auto& kids = path->children();
    // An empty path throws at the first update, even with `go` off, because the distance is
    // measured first.
    if (num < 0 || static_cast<size_t>(num) >= kids.size())
        throw MissingReference("MyWayPoint", "path child " + std::to_string(num));
    return *kids[static_cast<size_t>(num)];
}

void MyWayPoint::start() {
    int last = static_cast<int>(path->children().size()) - 1;
    num = reverse ? last : 0;
}

void MyWayPoint::update() {
    float distance = glm::distance(transform().position(), point().transform().position());
    if (!go) return;
    if (distance > minDistance) {
        Move();
        return;
    }
    int last = static_cast<int>(path->children().size()) - 1;
    if (rand) {
        num = engine().random().range(0, static_cast<int>(waypoints.size()));
    } else if (reverse) {
        // With 4 children the order is 3, 2, 1, 0, then 3 again, and `go` stays on.
        num = num == 0 ? last : num - 1;
    } else if (num >= last) {
        go = false;
        num = 0;
    } else {
        ++num;
    }
}

void MyWayPoint::Move() {
    transform().lookAt(point().transform().position());
    // The turn comes first, so that forward points at the target. At speed 1.5 a frame of 0.02 s
    // moves it 0.03.
    transform().setPosition(transform().position() +
                            transform().forward() * speed * engine().deltaTime());
}

}  // namespace ct
