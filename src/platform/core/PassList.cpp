/*
 * Keeps the list sorted by order key and adjusts the running index when components join or leave
 * during a pass. A key must not change while its component is listed, or the binary search misses
 * it.
 */
#include "platform/core/PassList.h"

#include <algorithm>

namespace ct {

size_t PassList::position(const Component& c) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), c.orderKey,
                               [](const Component* a, uint64_t key) { return a->orderKey < key; });
    return static_cast<size_t>(it - items_.begin());
}

void PassList::insert(Component& c) {
    size_t at = position(c);
    if (at < items_.size() && items_[at] == &c) return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), &c);
    // One the pass has already gone by (itself included) waits for the next pass.
    if (running_ && c.orderKey <= reached_) ++next_;
}

void PassList::erase(Component& c) {
    size_t at = position(c);
    if (at >= items_.size() || items_[at] != &c) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    // Later items slid down one: with next_ at 3, erasing index 1 moves the item due next to index
    // 2.
    if (running_ && at < next_) --next_;
}

}  // namespace ct
