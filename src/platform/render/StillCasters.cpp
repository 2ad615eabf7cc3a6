/*
 * Keeps a sorted list of the casters in the still map and compares it with the current casters on
 * each plan() call. The list is replaced only when plan() returns true, so the caller must then
 * really redraw the map.
 */
#include "platform/render/StillCasters.h"

#include <algorithm>

namespace ct {

const StillCasters::Held* StillCasters::find(const Caster& c) const {
    const Key k{c.shape, c.part};
    auto it = std::lower_bound(held_.begin(), held_.end(), k,
                               [](const Held& h, const Key& key) { return h.key < key; });
    // Points into held_, so it is valid only until plan() replaces the list.
    return it != held_.end() && it->key == k ? &*it : nullptr;
}

bool StillCasters::plan(uint64_t frame, bool mapMoved, const std::vector<Caster>& casters,
                        std::vector<char>& still) {
    still.assign(casters.size(), 0);
    bool redraw = !drawn_ || mapMoved;
    size_t found = 0, newlySettled = 0;
    for (size_t i = 0; i < casters.size(); ++i) {
        const Caster& c = casters[i];
        if (const Held* h = find(c)) {
            ++found;
            if (h->model == c.model)
                still[i] = 1;
            else
                redraw = true;  // it moved: its shadow must leave the still map
        } else if (settled(frame, c)) {
            ++newlySettled;
        }
    }
    if (found < held_.size()) redraw = true;  // some went away
    // With a last redraw at frame 100, a caster that settles at 110 stays with the movers until
    // 160.
    if (newlySettled > 0 && frame >= drawnFrame_ + kSettledGap) redraw = true;
    if (!redraw) return false;

    // Kept: what is held and has not moved, and what has settled since.
    std::vector<Held> next;
    // find() still sees the old list here, so a held caster that moved is not taken back in.
    for (size_t i = 0; i < casters.size(); ++i) {
        const Caster& c = casters[i];
        still[i] = still[i] || (!find(c) && settled(frame, c));
        if (still[i]) next.push_back({{c.shape, c.part}, c.model});
    }
    std::sort(next.begin(), next.end(), [](const Held& a, const Held& b) { return a.key < b.key; });
    held_ = std::move(next);
    drawn_ = true;
    drawnFrame_ = frame;
    return true;
}

}  // namespace ct
