#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ct {

class GamePlayManager;

// The mission countdown: its limit comes from the level, it counts scaled
// time while the player has the hero (not behind story boxes, the controls
// page or the opening cutscene), and it fails the level with one second still
// on the clock.
class Timer : public Component {
public:
    float timeLeft = 300.0f;
    bool stop = false;
    Ref<GamePlayManager> gpm;
    float minutes = 0.0f;
    float seconds = 0.0f;
    Ref<Text> text;

    static void reflect(TypeBuilder<Timer>& t);

    void start() override;
    void update() override;

    void startTimer(float from);

    // The limit in seconds for a level number.
    static float limitFor(int level);
    // "m:ss" with seconds rounded to the nearest whole number.
    static std::string format(float minutes, float seconds);

private:
    void tick();
    // Puts the time on the display; formatted again only when it reads differently.
    void show();
    Coroutine refreshDisplay();

    long shownMinutes_ = -1, shownSeconds_ = -1;
    std::string shown_;
};

}  // namespace ct
