#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace ct {

// The components that take part in one frame pass, kept in scene order (by
// their order key). Components may join or leave while the pass runs: one
// that joins ahead of the running position is reached in this pass, one that
// joins behind it waits for the next, and none is skipped or met twice.
class PassList {
public:
    void insert(Component& c);
    void erase(Component& c);
    // For rebuilding in scene order: the caller appends in ascending key order.
    void append(Component& c) { items_.push_back(&c); }
    void clear() { items_.clear(); }
    // Drops every component `pred` holds true for, in one sweep (not while running).
    template <class P>
    void eraseIf(P pred) {
        std::erase_if(items_, [&](const Component* c) { return pred(*c); });
    }
    size_t size() const { return items_.size(); }
    const std::vector<Component*>& items() const { return items_; }

    template <class F>
    void run(F&& fn) {
        running_ = true;
        for (next_ = 0; next_ < items_.size();) {
            Component* c = items_[next_++];
            reached_ = keyOf(*c);
            fn(*c);
        }
        running_ = false;
    }

private:
    static uint64_t keyOf(const Component& c) { return c.orderKey; }
    size_t position(const Component& c) const;

    std::vector<Component*> items_;
    size_t next_ = 0;       // while running: the next index to call
    uint64_t reached_ = 0;  // while running: the key of the one being called
    bool running_ = false;
};

}  // namespace ct
