#include "app/autoplay/AutoplayRun.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void AutoplayRun::print(double levelStart, const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%7.2f] ", engine_.time() - levelStart);
    out_ << stamp << line << "\n";
}

int AutoplayRun::run(LevelRange levels, bool fromIntro) {
    int done = 0;
    bool in = true;
    if (fromIntro) {
        const double start = engine_.time();
        door_ = std::make_unique<FrontDoor>(engine_, [this, start](const std::string& l) { print(start, l); });
        in = door_->throughTheIntro();
    }
    for (int level = levels.first; in && level <= levels.last; ++level) {
        if (!playLevel(level)) break;
        ++done;
        if (door_ && !door_->backToTheLevels()) break;
    }
    Prefs& prefs = engine_.prefs();
    out_ << "autoplay: " << done << " of " << (levels.last - levels.first + 1) << " levels complete; unlockedLevels "
         << prefs.getInt(GC::unlockedLevels, 0) << ", currency " << prefs.getInt(GC::currency, 0) << "\n";
    // A run whose progress is only in memory has not really played anything for the player.
    if (prefs.lastSaveFailed()) {
        out_ << "autoplay: the final state was not stored (" << prefs.saveError() << ")\n";
        out_.flush();
        return 1;
    }
    out_.flush();
    return done == levels.last - levels.first + 1 ? 0 : 1;
}

bool AutoplayRun::enterLevel(int level) {
    if (door_) {
        if (door_->openLevel(level) && GC::activeLevel == level) return true;
        out_ << "autoplay: level " << level << " could not be reached through the level choice\n";
        return false;
    }
    GC::activeLevel = level;
    std::vector<std::string> errors;
    if (!engine_.loadScene("GamePlay", &errors)) {
        out_ << "autoplay: the gameplay scene does not load: " << (errors.empty() ? "?" : errors.front()) << "\n";
        return false;
    }
    engine_.frame();  // the scene comes in at the end of this frame
    return true;
}

bool AutoplayRun::playLevel(int level) {
    Prefs& prefs = engine_.prefs();
    // As the level choice does: an open level, chosen, then the gameplay scene.
    if (level > 1 && prefs.getInt(GC::unlockedLevels, 0) < level) {
        out_ << "autoplay: level " << level << " is not open (unlockedLevels "
             << prefs.getInt(GC::unlockedLevels, 0) << ")\n";
        return false;
    }
    const float limit = Timer::limitFor(level);
    out_ << "autoplay: level " << level << ", time limit " << limit << " s\n";
    if (!enterLevel(level)) return false;
    const double start = engine_.time();
    auto player = std::make_unique<LevelBot>([&](const std::string& l) { print(start, l); });
    int cash = prefs.getInt(GC::currency, 0);
    size_t logCursor = engine_.log().lines().size();
    double wallGuard = 0;
    while (true) {
        engine_.frame();
        for (const LogLine& l : engine_.log().since(logCursor))
            if (l.level == LogLine::Level::Error) print(start, "error: " + l.text);
        const int nowCash = prefs.getInt(GC::currency, 0);
        if (nowCash != cash) {
            print(start, "cash " + std::string(nowCash > cash ? "+" : "") + std::to_string(nowCash - cash) + " (" +
                             std::to_string(nowCash) + ")");
            cash = nowCash;
        }
        const LevelBot::Outcome outcome = player->step();
        const double played = engine_.time() - start;
        if (outcome == LevelBot::Outcome::Complete) {
            print(start, "level " + std::to_string(level) + " complete");
            return true;
        }
        if (outcome == LevelBot::Outcome::Failed) {
            // Try again, as a player would, while there is time.
            print(start, "level " + std::to_string(level) + " failed; restarts");
            auto* gpm = engine_.findObjectOfType<GamePlayManager>();
            bool pressed = false;
            for (const ButtonListing& b : UiSystem::get().buttons())
                if (!pressed && gpm && gpm->levelFailPanel && b.path.find("Restart") != std::string::npos &&
                    b.button->gameObject().parent() == gpm->levelFailPanel.get())
                    pressed = UiSystem::get().press(*b.button);
            if (!pressed) return false;
            player->release();
            engine_.frame();
            player = std::make_unique<LevelBot>([&](const std::string& l) { print(start, l); });
        }
        // Game time stands still on a panel; count frames too, so a stuck
        // pause cannot hang the run.
        wallGuard += engine_.config().frameTime;
        if (played > 2.0 * limit || wallGuard > 4.0 * limit) {
            player->release();
            print(start, "level " + std::to_string(level) + " not complete within twice its time limit (" +
                             std::to_string(int(2 * limit)) + " s)");
            return false;
        }
    }
}

}  // namespace ct
