#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

// The enabled components of one type on active objects. Each such component
// joins in its onEnable and leaves in its onDisable, so the window walks them
// every frame without searching the scene. In no particular order.
template <class T>
class ActiveSet : public System {
public:
    // The running engine's set, added on first use.
    static ActiveSet& of(Engine& e) {
        if (auto* s = e.system<ActiveSet>()) return *s;
        return e.addSystem(std::make_unique<ActiveSet>());
    }

    void add(T& c) {
        if (slot_.try_emplace(&c, items_.size()).second) items_.push_back(&c);
    }
    void remove(const Component& c) {
        const auto it = slot_.find(&c);
        if (it == slot_.end()) return;
        const size_t i = it->second;
        slot_.erase(it);
        if (i + 1 != items_.size()) {
            items_[i] = items_.back();
            slot_[items_[i]] = i;
        }
        items_.pop_back();
    }
    bool contains(const Component& c) const { return slot_.count(&c) != 0; }
    const std::vector<T*>& items() const { return items_; }
    size_t size() const { return items_.size(); }

    // A component torn down without its onDisable (never expected) still leaves.
    void componentDestroyed(Component& c) override { remove(c); }

private:
    std::vector<T*> items_;
    std::unordered_map<const Component*, size_t> slot_;
};

}  // namespace ct
