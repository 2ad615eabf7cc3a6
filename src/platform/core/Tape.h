#pragma once
#include <cstdint>
#include <string>

namespace ct {

// One thing fed to the game from outside a frame: a key, a pointer, an axis, a
// press, a scene load, a console line, a global set by a harness.
struct TapeEntry {
    enum class Kind : uint8_t {
        KeyDown = 1,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Hover,
        Place,
        Scroll,
        Hold,
        Release,
        PadAxis,
        PointerLock,
        WindowSize,
        Press,
        Load,
        Line,
        Global,
    };
    static constexpr uint8_t kLastKind = static_cast<uint8_t>(Kind::Global);

    Kind kind = Kind::KeyDown;
    std::string text;   // key, axis, button path, scene, console line, global name
    std::string value;  // a global's value as JSON
    int id = 0, button = 0;
    float x = 0, y = 0;  // a position, a size, or x alone as an axis or wheel amount

    bool operator==(const TapeEntry&) const = default;
};

// Watches everything that reaches the game from outside its frames, and the
// frames themselves, so a session can be kept and played again.
class Tape {
public:
    virtual ~Tape() = default;
    virtual void fed(const TapeEntry& entry) = 0;
    // A console line around whatever it feeds and the frames it runs.
    virtual void lineStarting(const std::string& line) = 0;
    virtual void lineEnded(const std::string& line) = 0;
    virtual void frameStarting(double dt) = 0;
    virtual void frameEnded() = 0;
    virtual void quitting() = 0;
};

}  // namespace ct
