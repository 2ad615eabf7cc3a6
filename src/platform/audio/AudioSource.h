#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A sound emitter on an object: one clip (a file name under assets/sounds),
// volume, pitch, loop and mute; plays on enable when `playOnAwake` is set.
class AudioSource : public Component {
public:
    static void reflect(TypeBuilder<AudioSource>& t);

    void play();
    void playDelayed(float seconds);
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;
    void setVolume(float v);
    void setMute(bool on);

    // Plays a clip once at a point in the world, with no source needed.
    static void playClipAtPoint(const std::string& clipName, const glm::vec3& position,
                                float volume = 1.0f);

    void onEnable() override;
    void onDisable() override;

    // The audio system starts a delayed play that has come due.
    bool delayDue(double now) const { return delayed_ && now >= delayUntil_; }
    void startDelayed();
    float effectiveVolume() const { return mute ? 0.0f : volume; }

    // Fields.
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

private:
    void playNow();
    int voice_ = 0;
    bool delayed_ = false;
    double delayUntil_ = 0.0;
};

}  // namespace ct
