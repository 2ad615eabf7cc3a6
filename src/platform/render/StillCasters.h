#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace ct {

// Sorts the sun's casters into those drawn once into the still shadow map
// and those drawn every frame. A caster is still when it has stood where it
// is since shortly after it was placed (buildings, street furniture, parked
// cars); anything that has moved since stays with the movers. The still map
// is drawn again when it moved, when one of its casters moves or goes away,
// and, at most once a second, when new casters have settled.
class StillCasters {
public:
    struct Caster {
        const void* shape = nullptr;
        unsigned part = 0;
        uint64_t placedFrame = 0;  // the frame it was first placed in
        uint64_t movedFrame = 0;   // the frame its placement last changed
        glm::mat4 model{1.0f};
    };
    // Moves this soon after placing still count as placing it.
    static constexpr uint64_t kPlacing = 30;
    // A caster must stand this long before it joins the still map.
    static constexpr uint64_t kSettle = 30;
    // Frames between redraws that only take in casters that settled.
    static constexpr uint64_t kSettledGap = 60;

    // This frame's casters over the still map, with `mapMoved` when its place
    // or the sun changed. True when the still map must be drawn again; either
    // way still[i] says whether casters[i] belongs to it (drawn with the
    // still map, not with the movers).
    bool plan(uint64_t frame, bool mapMoved, const std::vector<Caster>& casters,
              std::vector<char>& still);
    // Shadows went off: the still map is drawn afresh when they come back.
    void forget() { drawn_ = false; }
    size_t held() const { return held_.size(); }

private:
    using Key = std::pair<const void*, unsigned>;
    struct Held {
        Key key;
        glm::mat4 model;
    };
    bool settled(uint64_t frame, const Caster& c) const {
        return c.movedFrame <= c.placedFrame + kPlacing && frame >= c.movedFrame + kSettle;
    }
    const Held* find(const Caster& c) const;

    bool drawn_ = false;
    uint64_t drawnFrame_ = 0;
    std::vector<Held> held_;  // sorted by key
};

}  // namespace ct
