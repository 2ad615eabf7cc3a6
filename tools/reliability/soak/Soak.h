#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace ct {

class Console;
class Engine;

// Plays every scene in turn for a given number of simulated minutes. In the gameplay scene the
// autoplay bot plays its level, and the monkey takes over in short bursts (now and then during
// the level, and on the panel at its end), so levels still end and the game's answers to them
// (rewards, saves, the next level, the menus) are played too; elsewhere the monkey alone.
// Counts what happened and the error lines the game wrote.
class Soak {
public:
    Soak(Engine& engine, Console& console, std::vector<std::string> scenes, uint64_t seed,
         std::ostream& out)
        : engine_(engine), console_(console), scenes_(std::move(scenes)), seed_(seed), out_(out) {}
    void run(double simulatedMinutes);

    // A run this long in levels that completes none has lost its bot: it fails.
    static constexpr double kPlayWithoutLevelEnd = 15 * 60;
    int levelsComplete() const { return levelsComplete_; }
    double playSeconds() const { return playSeconds_; }

private:
    void countErrors(size_t& cursor);
    void report(double simulated, bool last);
    // Presses the pause panel's resume button when the monkey left the game paused.
    void resumeIfPaused();

    Engine& engine_;
    Console& console_;
    std::vector<std::string> scenes_;
    uint64_t seed_;
    std::ostream& out_;
    long frames_ = 0;
    double playSeconds_ = 0;
    int loads_ = 0, levelsComplete_ = 0, levelsFailed_ = 0, monkeyActions_ = 0, bursts_ = 0;
    std::map<std::string, int> visits_;
    std::map<std::string, int> errors_;
};

}  // namespace ct
