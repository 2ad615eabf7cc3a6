#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/CachedComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;

// Playback state of one clip of an Animation.
struct AnimationState {
    std::string name;
    float speed = 1.0f;  // negative plays backwards
    float time = 0.0f;   // seconds into the clip
    bool playing = false;
};

// Clip-based animation: named clips (keyframed transform tracks or simple
// procedural motions) of which one plays at a time. Events in a clip call a
// method by name on the components of this object when playback passes them.
class Animation : public Component {
public:
    static void reflect(TypeBuilder<Animation>& t);

    // Plays the clip; a clip that is already playing carries on without
    // rewinding. False (and an error line) when there is no such clip.
    bool play(const std::string& clipName);
    bool play();  // the default clip
    void stop();
    void stop(const std::string& clipName);
    bool isPlaying() const;
    bool isPlayingClip(const std::string& clipName) const;
    std::string currentClip() const;

    AnimationState* state(const std::string& clipName);
    const AnimationClip* findClip(const std::string& clipName) const;
    void setClipSpeed(const std::string& clipName, float speed);
    void addClip(AnimationClip clip);

    // Advances the playing clip by `dt` seconds of game time (the animation pass).
    void advance(float dt);

    void awake() override;
    void start() override;
    // The controller on the same object that sets the pace of the clips, or null.
    Animator* animator();

    // Fields.
    std::string clip;  // default clip
    bool playAutomatically = true;
    std::vector<AnimationClip> clips;

private:
    struct Playback {
        std::vector<Ref<GameObject>> targets;  // one per track
        glm::vec3 basePosition{0.0f};
        glm::quat baseRotation{1, 0, 0, 0};
        float unwrapped = 0.0f;  // time without wrapping, for events and ping-pong
        bool fresh = true;       // events exactly at the start moment still fire
    };
    void syncStates();
    int indexOf(const std::string& clipName) const;
    void begin(int index);
    void sample(int index, float dt);
    void fireEvents(const AnimationClip& c, float from, float to, bool inclusiveFrom);
    void sendEvent(const AnimationEvent& e);
    float localTime(const AnimationClip& c, float unwrapped) const;

    std::vector<AnimationState> states_;
    std::vector<Playback> playback_;
    int current_ = -1;
    CachedComponent<Animator> animator_;
};

}  // namespace ct
