#include "soak/Soak.h"

#include <memory>
#include <random>

#include "app/autoplay/LevelBot.h"
#include "platform/console/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "soak/Monkey.h"

namespace ct {

void Soak::countErrors(size_t& cursor) {
    for (const LogLine& l : engine_.log().since(cursor))
        if (l.level == LogLine::Level::Error) ++errors_[l.text.substr(0, 200)];
}

void Soak::report(double simulated, bool last) {
    out_ << "soak: " << static_cast<long>(simulated / 60) << " simulated minutes, " << frames_
         << " frames, " << loads_ << " scene loads, " << monkeyActions_ << " monkey actions, "
         << levelsComplete_ << " levels complete, " << levelsFailed_ << " failed, "
         << static_cast<long>(playSeconds_ / 60) << " minutes in play; scenes seen:";
    for (auto& [name, n] : visits_) out_ << " " << name << " " << n;
    int total = 0;
    for (auto& [text, n] : errors_) total += n;
    out_ << "; " << total << " error lines (" << errors_.size() << " different)\n";
    if (last)
        for (auto& [text, n] : errors_) out_ << "soak: error x" << n << ": " << text << "\n";
    out_.flush();
}

void Soak::run(double simulatedMinutes) {
    std::mt19937_64 rng(seed_);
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
        const double phaseEnd =
            simulated + (play ? std::uniform_real_distribution<double>(120, 900)(rng)
                              : std::uniform_real_distribution<double>(30, 120)(rng));
        std::unique_ptr<LevelBot> bot;
        std::string botScene;
        while (simulated < phaseEnd && simulated < end) {
            engine_.frame();
            ++frames_;
            simulated += frameTime;
            if (engine_.sceneName() == "GamePlay") playSeconds_ += frameTime;
            countErrors(cursor);
            const std::string now = engine_.sceneName();
            if (now != botScene) {
                if (bot) bot->release();
                bot.reset();
                botScene = now;
                ++visits_[now];
                if (now == "GamePlay") bot = std::make_unique<LevelBot>(say);
            }
            const std::string did = monkey.act();
            if (!did.empty()) {
                ++monkeyActions_;
                // The bot's plans no longer fit what the monkey changed: it looks again.
                if (bot) {
                    bot->release();
                    bot = std::make_unique<LevelBot>(say);
                }
            }
            if (bot && !monkey.busy()) {
                const LevelBot::Outcome o = bot->step();
                if (o == LevelBot::Outcome::Complete) ++levelsComplete_;
                if (o == LevelBot::Outcome::Failed) ++levelsFailed_;
                if (o != LevelBot::Outcome::Playing) {
                    bot->release();
                    bot.reset();
                    break;
                }
            }
            if (simulated >= nextReport) {
                report(simulated, false);
                nextReport += 600;
            }
        }
        if (bot) bot->release();
        monkey.release();
    }
    monkeyActions_ = monkey.actions();
    report(simulated, true);
}

}  // namespace ct
