/*
 * Plays an object's named clips, one at a time. begin() resolves the objects a clip moves and
 * notes the starting pose; advance() then adds to an unwrapped time, folds it into the clip with
 * localTime(), poses the objects through sample() and fires the events it passed. AnimSystem, with
 * which awake() registers the component, calls advance(). clips, states_ and playback_ share one
 * index, and current_ is that index or -1. Since clips is a public field, syncStates() has to
 * realign the other two after it changes and before an index is used.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"

namespace ct {

namespace {

// Follows a slash-separated path with one findChild() call per part. Empty parts are skipped, so
// "a//b" and "a/b" reach the same object; an empty path gives the root itself, and a part that
// isn't found gives null.
GameObject* findBelow(GameObject& root, const std::string& path) {
    GameObject* o = &root;
    size_t pos = 0;
    while (o && pos <= path.size() && !path.empty()) {
        size_t slash = path.find('/', pos);
        std::string part =
            path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) o = o->findChild(part);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return o;
}

// Object arguments of events name objects by their scene path.
class SceneResolver : public RefResolver {
public:
    GameObject* object(const std::string& path) override { return engine().find(path); }
    bool hasTemplate(const std::string&) override { return false; }
};

}  // namespace

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip);
    t.field("playAutomatically", &Animation::playAutomatically);
    t.field("clips", &Animation::clips);
    // The casts pick one overload each, and the two forms of play() need different registered
    // names because methods are looked up by name alone.
    t.method("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    t.method("playDefault", static_cast<bool (Animation::*)()>(&Animation::play));
    t.method("stop", static_cast<void (Animation::*)()>(&Animation::stop));
    t.method("isPlaying", &Animation::isPlaying);
    t.method("isPlayingClip", &Animation::isPlayingClip);
    t.method("currentClip", &Animation::currentClip);
}

Animator* Animation::animator() { return animator_.get(gameObject()); }

void Animation::awake() {
    AnimSystem::of(engine()).track(*this);
    syncStates();
}

void Animation::start() {
    // A clip that was started before this point keeps playing; the default does not replace it.
    if (playAutomatically && !clip.empty() && !isPlaying()) play(clip);
}

// Rebuilds the states when the clip names or their order no longer match, carrying speed and time
// over by name. If the list goes from a, b to b, a while b plays, current_ moves from 1 to 0.
void Animation::syncStates() {
    if (states_.size() == clips.size()) {
        bool same = true;
        for (size_t i = 0; i < clips.size() && same; ++i) same = states_[i].name == clips[i].name;
        if (same) return;
    }
    std::vector<AnimationState> old = std::move(states_);
    states_.clear();
    playback_.assign(clips.size(), Playback{});
    std::string was =
        current_ >= 0 && current_ < static_cast<int>(old.size()) ? old[current_].name : "";
    current_ = -1;
    for (size_t i = 0; i < clips.size(); ++i) {
        AnimationState s;
        s.name = clips[i].name;
        for (auto& o : old)
            if (o.name == s.name) s = o;
        // Only the clip that was current goes on playing. If it was renamed or removed, nothing
        // matches and current_ stays -1.
        if (s.name == was && s.playing)
            current_ = static_cast<int>(i);
        else
            s.playing = false;
        states_.push_back(s);
    }
}

int Animation::indexOf(const std::string& clipName) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == clipName) return static_cast<int>(i);
    return -1;
}

const AnimationClip* Animation::findClip(const std::string& clipName) const {
    int i = indexOf(clipName);
    return i < 0 ? nullptr : &clips[i];
}

// The pointer is good only until the clip list changes, since the next sync then rebuilds the
// vector it points into.
AnimationState* Animation::state(const std::string& clipName) {
    syncStates();
    int i = indexOf(clipName);
    return i < 0 ? nullptr : &states_[i];
}

void Animation::setClipSpeed(const std::string& clipName, float speed) {
    if (AnimationState* s = state(clipName))
        s->speed = speed;
    else
        logError("Animation on '" + objectPath(&gameObject()) + "': no clip named '" + clipName +
                 "'");
}

// A clip of the same name is replaced in place, so it keeps its index and its state, including the
// speed; a new name goes to the end with a default state.
void Animation::addClip(AnimationClip c) {
    int i = indexOf(c.name);
    if (i >= 0)
        clips[i] = std::move(c);
    else
        clips.push_back(std::move(c));
    syncStates();
}

bool Animation::play() {
    if (clip.empty()) {
        logError("Animation on '" + objectPath(&gameObject()) + "': no default clip to play");
        return false;
    }
    return play(clip);
}

bool Animation::play(const std::string& clipName) {
    syncStates();
    int i = indexOf(clipName);
    if (i < 0) {
        logError("Animation on '" + objectPath(&gameObject()) + "': no clip named '" + clipName +
                 "'");
        return false;
    }
    // Calling this repeatedly with the same name is harmless to the motion: only a change of clip,
    // or a clip that has stopped, goes through begin() and starts over.
    if (current_ == i && states_[i].playing) return true;
    begin(i);
    return true;
}

// The objects stay in the pose last sampled. Playing the clip again starts it from its beginning,
// not from where it stopped.
void Animation::stop() {
    for (auto& s : states_) s.playing = false;
    current_ = -1;
}

void Animation::stop(const std::string& clipName) {
    int i = indexOf(clipName);
    if (i < 0) return;
    states_[i].playing = false;
    if (current_ == i) current_ = -1;
}

bool Animation::isPlaying() const { return current_ >= 0 && states_[current_].playing; }

bool Animation::isPlayingClip(const std::string& clipName) const {
    int i = indexOf(clipName);
    // A const method cannot sync, so a clip added to the list that has no state yet is caught by
    // the bounds check and counts as not playing.
    return i >= 0 && i < static_cast<int>(states_.size()) && states_[i].playing;
}

std::string Animation::currentClip() const { return isPlaying() ? states_[current_].name : ""; }

// Makes this the one playing clip and resets its playback. The caller must have synced the states,
// as all three arrays are indexed here.
void Animation::begin(int index) {
    for (auto& s : states_) s.playing = false;
    current_ = index;
    AnimationState& st = states_[index];
    const AnimationClip& c = clips[index];
    Playback& pb = playback_[index];
    st.playing = true;
    // Backwards playback starts at the end: a 2 second clip at speed -1 runs from 2 down to 0.
    pb.unwrapped = st.speed < 0 ? c.length : 0.0f;
    pb.fresh = true;
    st.time = localTime(c, pb.unwrapped);
    // Bob and swing are offsets from this pose, so they move around wherever the object stood when
    // the clip began.
    pb.basePosition = transform().localPosition();
    pb.baseRotation = transform().localRotation();
    pb.targets.clear();
    for (auto& tr : c.tracks) {
        GameObject* o = tr.path.empty() ? &gameObject() : findBelow(gameObject(), tr.path);
        // A missing object is reported once, here, and still gets its null entry so that targets
        // stay in step with the tracks; sample() skips it.
        if (!o)
            logError("Animation on '" + objectPath(&gameObject()) + "': clip '" + c.name +
                     "' animates '" + tr.path + "', which is not below it");
        pb.targets.emplace_back(o);
    }
    // Shows the first pose at once instead of waiting for the next animation pass. The step of 0
    // keeps a spin from turning yet.
    sample(index, 0.0f);
}

// Folds unwrapped time into the clip. For a loop of length 2, a time of 5 gives 1, -0.5 gives 1.5,
// and 4 gives 2 because a full forward cycle ends on its last frame.
float Animation::localTime(const AnimationClip& c, float u) const {
    const float L = c.length;
    switch (c.wrap) {
        case AnimationClip::Wrap::Once:
        case AnimationClip::Wrap::Clamp:
            return std::clamp(u, 0.0f, L);
        case AnimationClip::Wrap::Loop: {
            float t = std::fmod(u, L);
            if (t < 0) t += L;
            // The end of a forward cycle shows its last frame, not the first.
            if (t == 0.0f && u > 0) t = L;
            return t;
        }
        case AnimationClip::Wrap::PingPong:
            return math::pingPong(u, L);
    }
    return u;
}

void Animation::advance(float dt) {
    if (!isPlaying() || dt == 0.0f) return;
    const int index = current_;
    AnimationState& st = states_[index];
    const AnimationClip& c = clips[index];
    Playback& pb = playback_[index];
    const float step = dt * st.speed;
    if (step == 0.0f) return;

    float from = pb.unwrapped, to = from + step;
    bool finished = false;
    // Both modes stop at the ends, but only Once finishes. A clamped clip holds its last pose and
    // still counts as playing.
    if (c.wrap == AnimationClip::Wrap::Once || c.wrap == AnimationClip::Wrap::Clamp) {
        to = std::clamp(to, 0.0f, c.length);
        if (c.wrap == AnimationClip::Wrap::Once &&
            ((step > 0 && to >= c.length) || (step < 0 && to <= 0)))
            finished = true;
    }
    pb.unwrapped = to;
    st.time = localTime(c, to);
    sample(index, step);
    // Read and cleared before the events go out, because a handler that restarts this clip sets
    // the flag again and that must survive.
    const bool inclusive = pb.fresh;
    pb.fresh = false;
    // Also ahead of the events: if a handler plays this same clip again, play() must not take it
    // for one that is still running.
    if (finished) st.playing = false;
    if (finished && current_ == index) current_ = -1;
    // Events last: a handler may play another clip or stop this one.
    fireEvents(c, from, to, inclusive);
}

// Poses the objects for the state's current time. The procedural motion comes first, so a track on
// the same property of this object overrides it. Only Spin uses the step; the others depend on the
// time alone.
void Animation::sample(int index, float step) {
    const AnimationClip& c = clips[index];
    const AnimationState& st = states_[index];
    Playback& pb = playback_[index];
    Transform& self = transform();
    switch (c.procedural) {
        case AnimationClip::Procedural::None:
            break;
        case AnimationClip::Procedural::Spin:
            // Incremental, so a spin never jumps when the clip wraps.
            self.setLocalRotation(self.localRotation() *
                                  math::angleAxis(c.rate * step, glm::normalize(c.axis)));
            break;
        case AnimationClip::Procedural::Bob: {
            // One full sine wave per clip length. With length 2 and amplitude 0.5 the offset is
            // +0.5 at time 0.5, zero at 1 and -0.5 at 1.5.
            float s = std::sin(st.time / c.length * 2.0f * static_cast<float>(M_PI));
            self.setLocalPosition(pb.basePosition + glm::normalize(c.axis) * (c.amplitude * s));
            break;
        }
        case AnimationClip::Procedural::Swing: {
            float s = std::sin(st.time / c.length * 2.0f * static_cast<float>(M_PI));
            self.setLocalRotation(pb.baseRotation *
                                  math::angleAxis(c.amplitude * s, glm::normalize(c.axis)));
            break;
        }
    }
    // addClip() can replace a playing clip with one that has more tracks than begin() resolved, so
    // the loop is bounded by both lists.
    for (size_t i = 0; i < c.tracks.size() && i < pb.targets.size(); ++i) {
        GameObject* o = pb.targets[i].get();
        if (!o) continue;
        const AnimationTrack& tr = c.tracks[i];
        glm::vec3 v = tr.sample(st.time);
        switch (tr.property) {
            case AnimationTrack::Property::Position:
                o->transform().setLocalPosition(v);
                break;
            case AnimationTrack::Property::Rotation:
                o->transform().setLocalEulerAngles(v);
                break;
            case AnimationTrack::Property::Scale:
                o->transform().setLocalScale(v);
                break;
        }
    }
}

void Animation::fireEvents(const AnimationClip& c, float from, float to, bool inclusiveFrom) {
    if (c.events.empty() || from == to) return;
    const float L = c.length;
    const bool wraps =
        c.wrap == AnimationClip::Wrap::Loop || c.wrap == AnimationClip::Wrap::PingPong;
    // Clip-local position at unwrapped time u inside cycle piece m.
    auto local = [&](long m, float u) {
        if (!wraps) return u;
        // Odd pieces of a ping-pong run backwards. Below time zero m is negative and -1 % 2 is -1
        // in C++, hence the test against 0 and not 1.
        float t = u - static_cast<float>(m) * L;
        if (c.wrap == AnimationClip::Wrap::PingPong && (m % 2 != 0)) t = L - t;
        return t;
    };
    const bool forward = to > from;
    long m0 = wraps ? static_cast<long>(std::floor((forward ? from : to) / L)) : 0;
    long m1 = wraps ? static_cast<long>(std::floor((forward ? to : from) / L)) : 0;
    if (m1 - m0 > 64) m0 = m1 - 64;  // a huge step fires each event at most a few dozen times
    std::vector<const AnimationEvent*> due;
    bool first = true;
    for (long k = 0; k <= m1 - m0; ++k) {
        const long m = forward ? m0 + k : m1 - k;
        float pieceLo =
            wraps ? std::max(std::min(from, to), static_cast<float>(m) * L) : std::min(from, to);
        float pieceHi = wraps ? std::min(std::max(from, to), static_cast<float>(m + 1) * L)
                              : std::max(from, to);
        if (pieceHi <= pieceLo && !(first && inclusiveFrom)) continue;
        float a = local(m, forward ? pieceLo : pieceHi);
        float b = local(m, forward ? pieceHi : pieceLo);
        // A loop's fresh cycle meets the events at its start again.
        const bool incl =
            first ? inclusiveFrom
                  : c.wrap == AnimationClip::Wrap::Loop && (forward ? a == 0.0f : a == L);
        first = false;
        std::vector<const AnimationEvent*> piece;
        for (auto& e : c.events) {
            bool hit = a < b ? (e.time > a || (incl && e.time == a)) && e.time <= b
                             : (e.time < a || (incl && e.time == a)) && e.time >= b;
            if (hit) piece.push_back(&e);
        }
        // Events are sorted by time; backwards playback meets them in reverse.
        if (a > b) std::reverse(piece.begin(), piece.end());
        due.insert(due.end(), piece.begin(), piece.end());
    }
    // Copies: a handler may change this component's clips.
    std::vector<AnimationEvent> calls;
    calls.reserve(due.size());
    for (auto* e : due) calls.push_back(*e);
    for (auto& e : calls) {
        // A handler may have destroyed this component; the events still waiting are then dropped.
        if (!alive()) return;
        sendEvent(e);
    }
}

// Calls the named method on the live components of this object that have it, so one event can
// reach several receivers.
void Animation::sendEvent(const AnimationEvent& e) {
    bool received = false;
    SceneResolver resolver;
    GameObject& go = gameObject();
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->alive()) continue;
        const MethodInfo* m = c->type().method(e.function);
        if (!m) continue;
        // Set before the call, so a wrong argument is not also reported as a missing receiver.
        received = true;
        engine().guard(c, e.function.c_str(), [&] {
            if (m->arg == ArgKind::None && !e.arg.is_null())
                throw FieldError("animation event '" + e.function +
                                 "' passes an argument to a method that takes none");
            if (m->arg != ArgKind::None && e.arg.is_null())
                throw FieldError("animation event '" + e.function + "' needs an argument (" +
                                 argKindName(m->arg) + ")");
            // The resolver lets an argument that names an object be looked up by its scene path.
            m->call(*c, e.arg, &resolver);
        });
    }
    if (!received)
        logError("Animation event '" + e.function + "' on '" + objectPath(&go) +
                 "' has no receiver");
}

}  // namespace ct
