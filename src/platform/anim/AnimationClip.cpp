/*
 * Reads animation clips from JSON, writes them back, and interpolates their keyframes. fromJson()
 * throws FieldError on bad input, and the clip and track levels each put their own prefix before
 * the message. The order of reading matters: the tracks supply the default length, and the length
 * bounds the events. Playback relies on what is established here: keys and events in time order, a
 * usable axis and a length above zero.
 */
#include "platform/anim/AnimationClip.h"
#include "platform/core/Json.h"

#include <fmt/format.h>

#include <algorithm>

namespace ct {

namespace {

// These words must stay the ones fromJson() accepts, or a saved clip could not be loaded again.
const char* wrapName(AnimationClip::Wrap w) {
    switch (w) {
        case AnimationClip::Wrap::Once:
            return "once";
        case AnimationClip::Wrap::Loop:
            return "loop";
        case AnimationClip::Wrap::PingPong:
            return "pingpong";
        case AnimationClip::Wrap::Clamp:
            return "clamp";
    }
    return "loop";
}

const char* propertyName(AnimationTrack::Property p) {
    switch (p) {
        case AnimationTrack::Property::Position:
            return "position";
        case AnimationTrack::Property::Rotation:
            return "rotation";
        case AnimationTrack::Property::Scale:
            return "scale";
    }
    return "position";
}

// None has no word of its own, and toJson() leaves the key out for it.
const char* proceduralName(AnimationClip::Procedural p) {
    switch (p) {
        case AnimationClip::Procedural::None:
            return "";
        case AnimationClip::Procedural::Spin:
            return "spin";
        case AnimationClip::Procedural::Bob:
            return "bob";
        case AnimationClip::Procedural::Swing:
            return "swing";
    }
    return "";
}

// Playback divides by the length, so the lower bound also keeps zero out.
constexpr FieldRange kLength{0.01, kDurationRange.hi};

// Only a missing key gives the default. A value of another type, such as "90" in quotes or null,
// throws instead of being passed over.
float number(const Json& j, const char* key, float def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) throw FieldError(std::string("'") + key + "' must be a number");
    return floatOf(*it);
}

// A missing key and an empty string look the same to the callers: an optional setting falls back
// to its default, and a required name is refused.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_string()) throw FieldError(std::string("'") + key + "' must be a string");
    return it->get<std::string>();
}

glm::vec3 vec3(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3) throw FieldError(what + " must be an array of 3 numbers");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) throw FieldError(what + " must be an array of 3 numbers");
        v[i] = floatOf(j[i]);
    }
    return v;
}

// Reads one track and raises longest to its latest key time. The caller passes the same variable
// for all tracks, so it ends up as the latest key of the whole clip.
AnimationTrack trackFromJson(const Json& j, float& longest) {
    if (!j.is_object()) throw FieldError("a track must be an object");
    AnimationTrack t;
    t.path = text(j, "path");
    const std::string prop = text(j, "property");
    if (prop.empty() || prop == "position")
        t.property = AnimationTrack::Property::Position;
    else if (prop == "rotation")
        t.property = AnimationTrack::Property::Rotation;
    else if (prop == "scale")
        t.property = AnimationTrack::Property::Scale;
    else
        throw FieldError("unknown track property '" + prop + "' (position, rotation or scale)");
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        throw FieldError("a track needs a non-empty 'keys' array of [time, x, y, z]");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string what = "key " + std::to_string(i);
        if (!k.is_array() || k.size() != 4) throw FieldError(what + " must be [time, x, y, z]");
        for (auto& n : k)
            if (!n.is_number()) throw FieldError(what + " must hold numbers");
        AnimationTrack::Key key{floatOf(k[0]), {floatOf(k[1]), floatOf(k[2]), floatOf(k[3])}};
        // Equal times are allowed and make a jump: with the values 0 and 5 both at time 1,
        // sampling climbs towards 0's key and shows 5 from time 1 on.
        if (!t.keys.empty() && key.time < t.keys.back().time)
            throw FieldError(what + " comes before the key ahead of it");
        longest = std::max(longest, key.time);
        t.keys.push_back(key);
    }
    return t;
}

}  // namespace

// Holds the first and last values outside the keys and interpolates linearly between them: with 0
// at time 1 and 10 at time 3, time 1.5 gives 2.5. Rotation keys are Euler angles treated the same
// way, so going from 350 to 10 turns back through 180.
glm::vec3 AnimationTrack::sample(float t) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so the search
    // finds neither the beginning nor the end and the key before it exists.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * f;
}

AnimationClip AnimationClip::fromJson(const Json& j) {
    if (!j.is_object()) throw FieldError("a clip must be an object, got " + jsonKind(j));
    AnimationClip c;
    // Read outside the try block because the handler below puts the name into its messages.
    c.name = text(j, "name");
    if (c.name.empty()) throw FieldError("a clip needs a 'name'");
    try {
        const std::string wrap = text(j, "wrap");
        if (wrap.empty() || wrap == "loop")
            c.wrap = Wrap::Loop;
        else if (wrap == "once")
            c.wrap = Wrap::Once;
        else if (wrap == "pingpong")
            c.wrap = Wrap::PingPong;
        else if (wrap == "clamp")
            c.wrap = Wrap::Clamp;
        else
            throw FieldError("unknown wrap '" + wrap + "' (once, loop, pingpong or clamp)");

        const std::string proc = text(j, "procedural");
        if (proc.empty())
            c.procedural = Procedural::None;
        else if (proc == "spin")
            c.procedural = Procedural::Spin;
        else if (proc == "bob")
            c.procedural = Procedural::Bob;
        else if (proc == "swing")
            c.procedural = Procedural::Swing;
        else
            throw FieldError("unknown procedural motion '" + proc + "' (spin, bob or swing)");
        if (auto a = j.find("axis"); a != j.end()) c.axis = vec3(*a, "'axis'");
        // Playback normalizes the axis, and a zero vector would turn the pose into NaN. The
        // default axis is tested as well.
        if (glm::length(c.axis) < 1e-6f) throw FieldError("'axis' must not be zero");
        c.rate = number(j, "rate", c.rate);
        c.amplitude = number(j, "amplitude", c.amplitude);

        float longest = 0.0f;
        if (auto ts = j.find("tracks"); ts != j.end()) {
            if (!ts->is_array()) throw FieldError("'tracks' must be an array");
            for (size_t i = 0; i < ts->size(); ++i) {
                try {
                    c.tracks.push_back(trackFromJson((*ts)[i], longest));
                } catch (const FieldError& e) {
                    throw FieldError("track " + std::to_string(i) + ": " + e.what());
                }
            }
        }
        // A clip far shorter than a frame would loop millions of times a frame.
        c.length = number(j, "length", longest > 0 ? longest : 1.0f);
        if (!kLength.holds(c.length))
            throw FieldError("'length' " + kLength.refusal(fmt::format("{:g}", c.length)));

        if (auto es = j.find("events"); es != j.end()) {
            if (!es->is_array()) throw FieldError("'events' must be an array");
            for (size_t i = 0; i < es->size(); ++i) {
                const Json& e = (*es)[i];
                const std::string what = "event " + std::to_string(i);
                if (!e.is_object()) throw FieldError(what + " must be an object");
                AnimationEvent ev;
                ev.time = number(e, "time", 0.0f);
                ev.function = text(e, "function");
                if (ev.function.empty()) throw FieldError(what + " needs a 'function'");
                // Both ends are allowed, so an event may sit exactly on the first or last moment.
                if (ev.time < 0 || ev.time > c.length)
                    throw FieldError(what + " lies outside the clip (0 to its length)");
                // Without this key the argument stays null, which the sender of events takes to
                // mean that the method is called without one.
                if (auto a = e.find("arg"); a != e.end()) ev.arg = *a;
                c.events.push_back(std::move(ev));
            }
            // Event firing relies on this order and reverses it for backwards playback. The stable
            // sort keeps events of equal time in the order of the file.
            std::stable_sort(
                c.events.begin(), c.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
    } catch (const FieldError& e) {
        // The prefixes add up to a message such as "clip 'walk': track 0: key 2 must hold
        // numbers".
        throw FieldError("clip '" + c.name + "': " + e.what());
    }
    return c;
}

// Writes what fromJson() reads. The length is always written, even where it came from the keys,
// while axis, rate and amplitude are written only for a procedural clip.
Json AnimationClip::toJson() const {
    Json j;
    j["name"] = name;
    j["length"] = length;
    j["wrap"] = wrapName(wrap);
    if (procedural != Procedural::None) {
        j["procedural"] = proceduralName(procedural);
        j["axis"] = {axis.x, axis.y, axis.z};
        j["rate"] = rate;
        j["amplitude"] = amplitude;
    }
    if (!tracks.empty()) {
        Json ts = Json::array();
        for (auto& t : tracks) {
            Json keys = Json::array();
            for (auto& k : t.keys) keys.push_back({k.time, k.value.x, k.value.y, k.value.z});
            ts.push_back(
                {{"path", t.path}, {"property", propertyName(t.property)}, {"keys", keys}});
        }
        j["tracks"] = ts;
    }
    if (!events.empty()) {
        Json es = Json::array();
        for (auto& e : events) {
            Json ej = {{"time", e.time}, {"function", e.function}};
            if (!e.arg.is_null()) ej["arg"] = e.arg;
            es.push_back(ej);
        }
        j["events"] = es;
    }
    return j;
}

void FieldTraits<AnimationClip>::save(const AnimationClip& v, Json& out) { out = v.toJson(); }

}  // namespace ct
