#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/TriggerOverlap.h"

class btCollisionDispatcher;

namespace ct {

class Collider;
class ColliderTable;

// Which pairs of colliders touch from step to step, and the trigger
// enter/stay/exit and collision enter/stay callbacks that follow from it.
class ContactTracker {
public:
    explicit ContactTracker(const ColliderTable& table) : table_(table) {}

    // Reads this step's touching pairs: the volume overlaps and the contact
    // manifolds of solid pairs; pairs no longer touching end.
    void collect(btCollisionDispatcher& d, const std::vector<TriggerOverlap::Touch>& volumeTouches);
    // Calls the scripts: trigger events first, then collisions.
    void deliver();
    // Ends every contact of `c`; trigger contacts tell both sides they ended.
    void endContacts(Collider& c, bool notify);

    size_t size() const { return pairs_.size(); }
    uint64_t step() const { return step_; }

private:
    enum class Kind { Enter, Stay, Exit };
    struct Pair {
        uint32_t a = 0, b = 0;  // a < b
        bool trigger = false;
        uint64_t seen = 0;
        int event = -1;  // this step's event
    };
    struct Event {
        Kind kind;
        bool trigger;
        uint32_t a, b;
        int first = 0, count = 0;
        // As collected: good until the first script of the step is called.
        Collider* ca = nullptr;
        Collider* cb = nullptr;
    };
    struct Point {
        glm::vec3 pos, normal;  // normal towards a
        float sep;
    };

    Event& touch(Collider* ca, Collider* cb, bool trig);
    void deliverTrigger(const Event& e);
    void deliverCollision(const Event& e);

    const ColliderTable& table_;
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Point> points_;
    uint64_t step_ = 0;
    uint64_t scriptsCalled_ = 0;  // by this step's delivery so far
};

}  // namespace ct
