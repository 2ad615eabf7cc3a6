#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/replay/Recording.h"
#include "platform/replay/StateSketch.h"

namespace ct {

// The objects' digests as of the last checkpoint. The recorder keeps them by
// key and writes what changed since; the replay keeps the recorded ones by
// path and looks for the first object whose digest is not the recorded one.
class ObjectLedger {
public:
    // What differs from `prints`: objects in scene order, then those the
    // ledger has and the prints lack (hash 0).
    std::vector<ObjectChange> diff(const std::vector<StateSketch::Print>& prints) const;
    // The same, and the ledger takes the new digests.
    std::vector<ObjectChange> update(const std::vector<StateSketch::Print>& prints);

private:
    struct Held {
        std::string path;
        uint32_t hash;
    };
    std::vector<std::pair<uint64_t, ObjectChange>> changes(
        const std::vector<StateSketch::Print>& prints) const;
    std::unordered_map<uint64_t, Held> held_;
};

class RecordedObjects {
public:
    void apply(const std::vector<ObjectChange>& changes);
    // The first object of `prints` (in scene order) whose digest differs from the
    // recorded one, else the first recorded object the prints lack; nothing if all agree.
    // `recorded` tells whether the recording has the object at all.
    std::optional<std::string> firstDifference(const std::vector<StateSketch::Print>& prints,
                                               bool* recorded) const;

private:
    std::unordered_map<std::string, uint32_t> held_;
};

}  // namespace ct
