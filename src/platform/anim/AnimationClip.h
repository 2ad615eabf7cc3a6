#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Json.h"
#include "platform/core/Reflection.h"

namespace ct {

// One keyframed property of one object below the animated object.
struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0.0f;
        glm::vec3 value{0.0f};  // rotation keys are Euler degrees
    };
    std::string path;  // "" is the animated object itself, else child names joined by '/'
    Property property = Property::Position;
    std::vector<Key> keys;

    glm::vec3 sample(float t) const;
};

// A call of a script method by name when playback passes a moment of the clip.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    Json arg;  // null: the method takes no argument
};

// A named clip: keyframed transform tracks, or a simple procedural motion,
// plus events. In a scene file:
//   {"name": "ramAttack", "wrap": "once", "length": 0.75,
//    "tracks": [{"path": "Head", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, 30, 0, 0]]}],
//    "events": [{"time": 0.7, "function": "notAttacking"}]}
//   {"name": "spin", "procedural": "spin", "axis": [1, 0, 0], "rate": 720}
// wrap: once, loop (default), pingpong, clamp; property: position, rotation
// (Euler degrees), scale; procedural: spin (rate, degrees/s), bob (amplitude
// in metres), swing (amplitude in degrees), the last two once per length.
struct AnimationClip {
    enum class Wrap { Once, Loop, PingPong, Clamp };
    enum class Procedural { None, Spin, Bob, Swing };

    std::string name;
    float length = 1.0f;
    Wrap wrap = Wrap::Loop;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Procedural motion of the animated object itself.
    Procedural procedural = Procedural::None;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float rate = 90.0f;      // spin: degrees per second
    float amplitude = 0.0f;  // bob: metres; swing: degrees

    static AnimationClip fromJson(const Json& j);  // throws FieldError naming the bad entry
    Json toJson() const;
};

template <>
struct FieldTraits<AnimationClip> {
    static const char* name() { return "clip"; }
    static void load(AnimationClip& v, const Json& j, RefResolver&) {
        v = AnimationClip::fromJson(j);
    }
    static void save(const AnimationClip& v, Json& out);
};

}  // namespace ct
