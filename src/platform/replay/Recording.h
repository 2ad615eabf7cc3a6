#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Tape.h"

namespace ct {

// Where a session started from: enough to start another one the same way.
struct TapeHeader {
    std::string build;                        // the program that recorded it
    uint64_t seed = 0;                        // the engine's randomness
    std::string source;                       // "window", "headless", "autoplay 1-3"
    std::string scene;                        // the scene the session opened on ("" for none)
    float windowWidth = 0, windowHeight = 0;  // the UI's size at the start
    std::map<std::string, int> prefs;         // the preferences store's contents
    std::vector<std::pair<std::string, std::string>> globals;  // name, JSON value

    bool operator==(const TapeHeader&) const = default;
};

// An object's digest at a checkpoint, changed since the one before; 0: it is gone.
struct ObjectChange {
    std::string path;
    uint32_t hash = 0;
    bool operator==(const ObjectChange&) const = default;
};

struct TapeFrame {
    std::vector<TapeEntry> entries;  // fed before the frame ran
    double dt = 0;
    uint32_t hash = 0;  // of the state the frame left
    bool checkpoint = false;
    std::vector<ObjectChange> changes;  // at a checkpoint
    bool operator==(const TapeFrame&) const = default;
};

// A whole session: the start, every frame with what was fed before it, and
// what was fed after the last frame up to the final state and its hash.
struct Recording {
    static constexpr uint32_t kVersion = 1;
    static constexpr int kCheckpointEvery = 30;  // frames

    TapeHeader header;
    std::vector<TapeFrame> frames;
    std::vector<TapeEntry> trailing;
    std::vector<ObjectChange> finalChanges;
    std::vector<ObjectChange> finalObjects;  // every object with its fields, at the end
    std::string finalHash;
    bool quitInFrame = false;  // the game quit inside its last frame

    bool operator==(const Recording&) const = default;

    std::vector<uint8_t> encode() const;
    // Throws TapeFileError naming the byte: not a recording, another format
    // version, damaged, truncated.
    static Recording decode(const std::vector<uint8_t>& bytes);

    // Throws std::runtime_error when the file cannot be read or written.
    void write(const std::string& path) const;
    static Recording read(const std::string& path);
};

}  // namespace ct
