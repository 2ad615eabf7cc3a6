#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace ct {

class Component;
struct TypeInfo;

// The components of one scene's objects, listed by their exact type, so a
// search by type reads the lists of the types that match instead of walking
// every object of the scene.
class TypeIndex {
public:
    void add(Component& c);
    void remove(Component& c);
    // Calls fn(list) for each type that has components here (in no set order).
    template <class F>
    void forEachList(F&& fn) const {
        for (const auto& [type, list] : lists_)
            if (!list.empty()) fn(list);
    }

private:
    std::unordered_map<const TypeInfo*, std::vector<Component*>> lists_;
};

}  // namespace ct
