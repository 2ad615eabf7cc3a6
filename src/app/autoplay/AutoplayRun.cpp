/*
 * Plays levels with a bot by running the engine frame by frame, and writes a transcript to out_.
 * run walks the range, playLevel allows each level two tries, and playOnce runs one try until the
 * bot, the time limit or a quit request ends it. A level is entered either by loading its scene
 * directly or through door_. Once door_ exists, made for the intro or for a retry, later levels
 * are entered and left through it too.
 */
#include "app/autoplay/AutoplayRun.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

// The stamp is game time since levelStart, padded to 7 characters: 12.5 s prints as "[  12.50] ".
void AutoplayRun::print(double levelStart, const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", engine_.time() - levelStart);
    out_ << stamp << line << "\n";
}

int AutoplayRun::run(LevelRange levels, bool fromIntro) {
    int done = 0;
    // Stays true without the intro. When the intro fails, no level is played, but the summary
    // below is still printed.
    bool in = true;
    if (fromIntro) {
        const double start = engine_.time();
        door_ = std::make_unique<FrontDoor>(
            engine_, [this, start](const std::string& l) { print(start, l); });
        in = door_->throughTheIntro();
    }
    for (int level = levels.first; in && level <= levels.last; ++level) {
        if (!playLevel(level)) break;
        // Counted before the way back: in a run of 1-3, a failed return after level 3 still leaves
        // 3 done and exit code 0, while one after level 2 ends the run with 2 of 3.
        ++done;
        if (door_ && !door_->backToTheLevels()) break;
    }
    Prefs& prefs = engine_.prefs();
    out_ << "autoplay: " << done << " of " << (levels.last - levels.first + 1)
         << " levels complete; unlockedLevels " << prefs.getInt(GC::unlockedLevels, 0)
         << ", currency " << prefs.getInt(GC::currency, 0) << "\n";
    // A run whose progress is only in memory has not really played anything for the player.
    if (prefs.lastSaveFailed()) {
        out_ << "autoplay: the final state was not stored (" << prefs.saveError() << ")\n";
        out_.flush();
        return 1;
    }
    out_.flush();
    // Both ends of the range count, so 2-4 needs 3 levels done.
    return done == levels.last - levels.first + 1 ? 0 : 1;
}

bool AutoplayRun::enterLevel(int level) {
    if (door_) {
        // Opening a level is not enough by itself; the active level must also be the one asked
        // for.
        if (door_->openLevel(level) && GC::activeLevel == level) return true;
        out_ << "autoplay: level " << level << " could not be reached through the level choice\n";
        return false;
    }
    // Does the level choice's part by hand, so the number is in place before the scene loads.
    GC::activeLevel = level;
    std::vector<std::string> errors;
    if (!engine_.loadScene("GamePlay", &errors)) {
        out_ << "autoplay: the gameplay scene does not load: "
             << (errors.empty() ? "?" : errors.front()) << "\n";
        return false;
    }
    engine_.frame();  // the scene comes in at the end of this frame
    return true;
}

// start matters only on the call that creates the door. Later calls return the same one, whose
// lines go on counting from that first start.
FrontDoor& AutoplayRun::door(double start) {
    // Runs that did not come in through the intro still take the level choice for a retry.
    if (!door_)
        door_ = std::make_unique<FrontDoor>(
            engine_, [this, start](const std::string& l) { print(start, l); });
    return *door_;
}

// True only when a try completes the level. Level 1 needs no stored progress; level 3 needs
// unlockedLevels to be at least 3.
bool AutoplayRun::playLevel(int level) {
    Prefs& prefs = engine_.prefs();
    // As the level choice does: an open level, chosen, then the gameplay scene.
    if (level > 1 && prefs.getInt(GC::unlockedLevels, 0) < level) {
        out_ << "autoplay: level " << level << " is not open (unlockedLevels "
             << prefs.getInt(GC::unlockedLevels, 0) << ")\n";
        return false;
    }
    out_ << "autoplay: level " << level << ", time limit " << Timer::limitFor(level) << " s\n";
    const std::string name = "level " + std::to_string(level);
    for (int attempt = 1;; ++attempt) {
        // The first try enters like any level of the run; the second goes through the door, which
        // leaveTheLevel() at the end of the loop has already had created.
        if (attempt == 1 ? !enterLevel(level) : !door(engine_.time()).openLevel(level)) {
            // On a first try enterLevel has already printed the reason.
            if (attempt > 1)
                out_ << "autoplay: " << name << " could not be reached through the level choice\n";
            return false;
        }
        // Taken once the level is entered, so time spent in the menus does not count against the
        // limit.
        const double start = engine_.time();
        const Try t = playOnce(level, start);
        if (t == Try::Complete) return true;
        // A quit was requested, so there is no second try.
        if (t == Try::Lost) return false;
        const std::string why =
            t == Try::OutOfTime ? "not complete within its time limit" : "failed";
        if (attempt == 2) {
            print(start, name + " " + why + " a second time; the run ends");
            return false;
        }
        print(start, name + " " + why + "; tries again from the level choice");
        // The level has to be left before the next pass can open it from the level choice.
        if (!door(start).leaveTheLevel()) return false;
    }
}

AutoplayRun::Try AutoplayRun::playOnce(int level, double start) {
    Prefs& prefs = engine_.prefs();
    const float limit = Timer::limitFor(level);
    LevelBot player([&](const std::string& l) { print(start, l); });
    int cash = prefs.getInt(GC::currency, 0);
    // Starts at the log's present end, so errors from before this try are not printed as its own.
    size_t logCursor = engine_.log().lines().size();
    double wallGuard = 0;
    while (true) {
        // The frame runs before the bot looks, so each step judges fresh state and what the bot
        // does takes effect from the next frame on.
        engine_.frame();
        for (const LogLine& l : engine_.log().since(logCursor))
            if (l.level == LogLine::Level::Error) print(start, "error: " + l.text);
        const int nowCash = prefs.getInt(GC::currency, 0);
        if (nowCash != cash) {
            // to_string brings its own minus sign, so only a gain needs one added: 500 to 350
            // prints "cash -150 (350)", 350 to 600 prints "cash +250 (600)".
            print(start, "cash " + std::string(nowCash > cash ? "+" : "") +
                             std::to_string(nowCash - cash) + " (" + std::to_string(nowCash) + ")");
            cash = nowCash;
        }
        const LevelBot::Outcome outcome = player.step();
        // The bot's verdict comes before the time check, so a level completed on the very frame
        // the limit passes still counts.
        if (outcome == LevelBot::Outcome::Complete) {
            print(start, "level " + std::to_string(level) + " complete");
            return Try::Complete;
        }
        if (outcome == LevelBot::Outcome::Failed) {
            auto* gpm = engine_.findObjectOfType<GamePlayManager>();
            // Chooses only the wording. Without a manager or its health the clock is named.
            const bool hurt = gpm && gpm->health && gpm->health->value <= 1.0f;
            print(start, std::string("the fail panel is up: ") +
                             (hurt ? "his health ran out" : "the clock ran out"));
            return Try::Failed;
        }
        // The level's clock fails it at the limit; a scene without one is
        // given up a little later. Game time stands still on a panel, so
        // frames are counted too, and a stuck pause cannot hang the run.
        wallGuard += engine_.config().frameTime;
        // With a limit of 120 s the try ends past 130 s of game time, or past 250 s added up from
        // frames.
        if (engine_.time() - start > limit + 10.0 || wallGuard > 2.0 * limit + 10.0) {
            player.release();
            return Try::OutOfTime;
        }
        if (engine_.app().quitRequested()) return Try::Lost;
    }
}

}  // namespace ct
