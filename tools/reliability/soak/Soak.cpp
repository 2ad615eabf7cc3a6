#include "soak/Soak.h"

#include <algorithm>
#include <memory>
#include <random>

#include "app/autoplay/LevelBot.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "soak/Monkey.h"
#include "state/GameConstants.h"

namespace ct {

void Soak::countErrors(size_t& cursor) {
    // Errors are grouped by their first 200 characters, so long messages that differ only after
    // that share one count.
    for (const LogLine& l : engine_.log().since(cursor))
        if (l.level == LogLine::Level::Error) ++errors_[l.text.substr(0, 200)];
}

void Soak::report(double simulated, bool last) {
    out_ << "soak: " << static_cast<long>(simulated / 60) << " simulated minutes, " << frames_
         << " frames, " << loads_ << " scene loads, " << monkeyActions_ << " monkey actions in "
         << bursts_ << " bursts, " << levelsComplete_ << " levels complete, " << levelsFailed_
         << " failed, " << static_cast<long>(playSeconds_ / 60) << " minutes in play; scenes seen:";
    for (auto& [name, n] : visits_) out_ << " " << name << " " << n;
    int total = 0;
    for (auto& [text, n] : errors_) total += n;
    out_ << "; " << total << " error lines (" << errors_.size() << " different)\n";
    if (last) {
        // What the level ends left in the store: the levels they opened, the rewards banked.
        const Prefs& prefs = engine_.prefs();
        out_ << "soak: stored unlockedLevels " << prefs.getInt(GameConstants::unlockedLevels, 0)
             << ", currency " << prefs.getInt(GameConstants::currency, 0)
             << (prefs.lastSaveFailed() ? " (the last save failed)" : "") << "\n";
    }
    if (last)
        for (auto& [text, n] : errors_) out_ << "soak: error x" << n << ": " << text << "\n";
    out_.flush();
}

void Soak::resumeIfPaused() {
    for (const ButtonListing& b : UiSystem::get().buttons())
        for (const std::string& call : b.calls)
            if (call.find("resumeGame") != std::string::npos) {
                UiSystem::get().press(*b.button);
                return;
            }
}

void Soak::run(double simulatedMinutes) {
    std::mt19937_64 rng(seed_);
    auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    Monkey monkey(engine_, seed_ ^ 0x9e3779b97f4a7c15ull);
    const double frameTime = engine_.config().frameTime;
    const double end = simulatedMinutes * 60.0;
    double simulated = 0, nextReport = 600;
    size_t cursor = engine_.log().lines().size();
    size_t next = 0, phase = 0;
    auto say = [](const std::string&) {};
    while (simulated < end) {
        // Every other phase is a level of the gameplay, where most of the game is; the others
        // start on the next scene of the list in turn.
        const bool play = (phase++ % 2 == 0);
        const std::string scene = play ? "GamePlay" : scenes_[next++ % scenes_.size()];
        console_.execute("set global.activeLevel " + std::to_string(1 + rng() % 9));
        engine_.loadScene(scene);
        ++loads_;
        const double phaseEnd = simulated + (play ? uniform(120, 900) : uniform(30, 120));
        // The bot plays a level from its start to its end; the monkey plays when there is no
        // bot (menus, a level's end panel) and in bursts. Each scene loaded (a restart, the
        // next level) gets a fresh bot, and so does the level after a burst: the bot looks
        // again at what the monkey changed.
        std::unique_ptr<LevelBot> bot;
        const Scene* seen = nullptr;
        double burstAt = 0, burstEnd = -1, leaveAt = phaseEnd;
        while (simulated < phaseEnd && simulated < end && simulated < leaveAt) {
            engine_.frame();
            ++frames_;
            simulated += frameTime;
            const bool inPlay = engine_.sceneName() == "GamePlay";
            if (inPlay) playSeconds_ += frameTime;
            countErrors(cursor);
            if (simulated >= nextReport) {
                report(simulated, false);
                nextReport += 600;
            }
            if (engine_.scene() != seen) {
                if (bot) bot->release();
                bot.reset();
                seen = engine_.scene();
                ++visits_[engine_.sceneName()];
                if (inPlay) {
                    bot = std::make_unique<LevelBot>(say);
                    burstAt = simulated + uniform(40, 180);
                    burstEnd = -1;
                    leaveAt = phaseEnd;
                } else if (play) {
                    // Out of the level on the monkey's press: a little of the menus, then on.
                    leaveAt = std::min(phaseEnd, simulated + uniform(10, 60));
                }
            }
            if (bot && burstEnd < 0 && simulated >= burstAt) {
                bot->release();
                burstEnd = simulated + uniform(3, 12);
                ++bursts_;
            }
            if (bot && burstEnd >= 0 && simulated >= burstEnd) {
                monkey.release();
                resumeIfPaused();
                bot = std::make_unique<LevelBot>(say);
                burstAt = simulated + uniform(40, 180);
                burstEnd = -1;
            }
            if (!bot || burstEnd >= 0) {
                if (!monkey.act().empty()) ++monkeyActions_;
                continue;
            }
            const LevelBot::Outcome o = bot->step();
            if (o == LevelBot::Outcome::Playing) continue;
            (o == LevelBot::Outcome::Complete ? levelsComplete_ : levelsFailed_)++;
            // The end panel is the monkey's: the next level, a restart, a reward, the menus.
            bot->release();
            bot.reset();
            ++bursts_;
            leaveAt = std::min(phaseEnd, simulated + uniform(10, 40));
        }
        if (bot) bot->release();
        monkey.release();
    }
    report(simulated, true);
}

}  // namespace ct
