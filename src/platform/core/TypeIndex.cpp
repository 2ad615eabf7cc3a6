#include "platform/core/TypeIndex.h"

#include "platform/core/Component.h"

namespace ct {

void TypeIndex::add(Component& c) {
    if (c.indexSlot != Component::kUnindexed) return;
    auto& list = lists_[&c.type()];
    c.indexSlot = list.size();
    list.push_back(&c);
}

void TypeIndex::remove(Component& c) {
    if (c.indexSlot == Component::kUnindexed) return;
    auto it = lists_.find(&c.type());
    if (it == lists_.end() || c.indexSlot >= it->second.size() || it->second[c.indexSlot] != &c)
        return;
    auto& list = it->second;
    // Swap with the last: the lists keep no order (searches sort by scene order).
    list[c.indexSlot] = list.back();
    list[c.indexSlot]->indexSlot = c.indexSlot;
    list.pop_back();
    c.indexSlot = Component::kUnindexed;
}

}  // namespace ct
