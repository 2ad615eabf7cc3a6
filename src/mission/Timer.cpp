/*
 * Counts a mission's time down and fails the mission when it runs out. start() hands the level's
 * limit to startTimer(), and update() then runs tick(), which lowers timeLeft, splits it into
 * minutes and seconds and passes them to show(). A coroutine calls show() as well, about five
 * times a second, until stop is set.
 */
#include "mission/Timer.h"

#include <cmath>

#include <fmt/format.h>

#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/core/Engine.h"

namespace ct {

void Timer::reflect(TypeBuilder<Timer>& t) {
    t.field("timeLeft", &Timer::timeLeft)
        .field("stop", &Timer::stop)
        .field("gpm", &Timer::gpm)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds)
        .field("text", &Timer::text)
        .method("startTimer", &Timer::startTimer);
}

float Timer::limitFor(int level) { return levelTable(engine()).at(level).timeLimit; }

std::string Timer::format(float minutes, float seconds) {
    // Halves round away from zero, as the display always did.
    return fmt::format("{}:{:02}", std::lround(minutes), std::lround(seconds));
}

void Timer::start() { startTimer(currentLevel().timeLimit); }

void Timer::update() { tick(); }

void Timer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    tick();
    startCoroutine(refreshDisplay());
}

void Timer::tick() {
    if (stop) return;
    // Reading the story, the controls page or the opening cutscene costs no time.
    if (gpm->playerHasControl()) timeLeft -= engine().deltaTime();
    minutes = std::floor(timeLeft / 60.0f);
    // The cap keeps rounding from showing 60: with 119.7 left the remainder is 59.7, which would
    // read 1:60 and reads 1:59 instead.
    seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
    if (minutes < 0) {
        stop = true;
        minutes = 0;
        seconds = 0;
    }
    show();
    if (timeLeft <= 1.0f) gpm->failWith("Time ran out.");
}

void Timer::show() {
    const long m = std::lround(minutes), s = std::lround(seconds);
    if (m != shownMinutes_ || s != shownSeconds_) {
        shown_ = format(minutes, seconds);
        shownMinutes_ = m;
        shownSeconds_ = s;
    }
    // The label itself is compared too, so text that other code put there is replaced.
    if (text->text != shown_) text->text = shown_;
}

Coroutine Timer::refreshDisplay() {
    while (!stop) {
        show();
        co_await waitSeconds(0.2f);
    }
}

}  // namespace ct
