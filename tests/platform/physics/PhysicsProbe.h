/*
 * Turns physics callbacks into plain records a test can read once the engine has run. Each handler
 * appends in the order the calls arrive: trigger and collision events become text, collisions are
 * also kept whole, and joint breaks keep only their force. Nothing here empties the lists, so
 * counts cover the component's whole life.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace ct::test {

// Writes down every physics callback its object hears, as "kind:other".
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    // Holds an entry for both enter and stay, in the same order as the "hit:" and "touch:" events.
    std::vector<Collision> collisions;
    std::vector<float> jointBreaks;

    static void reflect(TypeBuilder<ContactLog>&) {}
    void onTriggerEnter(Collider& o) override {
        events.push_back("enter:" + o.gameObject().name());
    }
    void onTriggerStay(Collider& o) override { events.push_back("stay:" + o.gameObject().name()); }
    void onTriggerExit(Collider& o) override { events.push_back("exit:" + o.gameObject().name()); }
    void onCollisionEnter(Collision& c) override {
        events.push_back("hit:" + c.gameObject->name());
        collisions.push_back(c);
    }
    void onCollisionStay(Collision& c) override {
        events.push_back("touch:" + c.gameObject->name());
        collisions.push_back(c);
    }
    void onJointBreak(float f) override { jointBreaks.push_back(f); }

    // Matches the whole entry, so "hit:Wall" does not count "hit:WallB".
    int count(const std::string& e) const {
        int n = 0;
        for (auto& s : events) n += s == e;
        return n;
    }
    std::string joined() const {
        std::string out;
        for (auto& s : events) out += (out.empty() ? "" : " ") + s;
        return out;
    }
};

}  // namespace ct::test
