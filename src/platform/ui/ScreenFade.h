#pragma once
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace ct {

// Which clock a fade runs on: game time stops at time scale 0, real time
// does not.
enum class FadeTime { Scaled, Unscaled };

// The tweening package's full-screen fade: an overlay of one colour whose
// amount (0 clear, 1 fully covered) is animated to a target over a time,
// linearly. It blocks no touches. The window draws it over the 3D view and
// under the screen canvases, so panels shown while the screen is dark stay
// readable. The overlay belongs to the scene on screen and goes with it.
class ScreenFade : public System {
public:
    // The running engine's fade, added on first use.
    static ScreenFade& get();

    // Puts the overlay on screen (clear at first); harmless when it is there.
    void add();
    // Animates the overlay from where it stands to `amount` over `seconds`
    // (adding it first if needed). 0 seconds jumps at once.
    void fadeTo(float amount, float seconds, FadeTime clock = FadeTime::Scaled);
    void remove();

    bool present() const { return present_; }
    float amount() const { return present_ ? amount_ : 0.0f; }
    float target() const { return to_; }
    bool fading() const { return present_ && elapsed_ < duration_; }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }

    void lateUpdate() override;
    void sceneUnloading() override { remove(); }

private:
    bool present_ = false;
    float amount_ = 0.0f, from_ = 0.0f, to_ = 0.0f;
    float duration_ = 0.0f, elapsed_ = 0.0f;
    FadeTime clock_ = FadeTime::Scaled;
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace ct
