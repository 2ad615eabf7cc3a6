#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ct {

class Engine;
class GameObject;

// A cheap digest of the state each frame leaves: every object's place in the
// tree, active flag, position and components' enabled flags, the preferences,
// the globals and the clock. Fields are left to the full `hash` at the end:
// dumping every field each frame would cost more than the frame.
class StateSketch {
public:
    struct Print {
        uint64_t key;   // the object's path, hashed ("pref.NAME" and friends for the rest)
        uint32_t hash;  // never 0
        const GameObject* object;  // null for a preference, a global or the clock
        std::string name;          // for those; objects are named by their path when asked
    };

    // Fills `prints` in scene order and returns the frame's hash.
    static uint32_t take(Engine& engine, std::vector<Print>& prints);
    // The same with every reflected field of every component, as the full hash
    // sees them: too slow for each frame, for the end of a session.
    static void takeFull(Engine& engine, std::vector<Print>& prints);
    static std::string nameOf(const Print& p);
};

}  // namespace ct
