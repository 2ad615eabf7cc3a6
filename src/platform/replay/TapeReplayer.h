#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Tape.h"
#include "platform/replay/ObjectLedger.h"
#include "platform/replay/Recording.h"

namespace ct {

class Console;
class Engine;

// Plays a recording into an engine that has just started: puts back the
// start state, feeds each frame's inputs and runs it with its recorded time,
// and compares every frame's sketch with the recorded one. The first frame
// that differs is where the runs part; at the next checkpoint the first
// object that differs is named.
class TapeReplayer : public Tape {
public:
    TapeReplayer(Engine& engine, Console& console, Recording recording);
    ~TapeReplayer() override;
    TapeReplayer(const TapeReplayer&) = delete;
    TapeReplayer& operator=(const TapeReplayer&) = delete;

    // Runs the next recorded frame; false when none is left or the game quit.
    bool step();
    size_t framesDone() const { return next_; }
    size_t frameCount() const { return rec_.frames.size(); }
    const Recording& recording() const { return rec_; }

    struct Outcome {
        bool equal = false;
        std::string hash, recordedHash;
        long partFrame = -1;             // the first frame whose state differs; -1: none
        std::string object;              // the first object that differs, as found
        std::string objectWhat;          // how it differs
        long objectFrame = -1;           // the frame it was found at
        std::vector<std::string> notes;  // inputs that could not be given
    };
    // Feeds what came after the last frame and compares the final state.
    Outcome finish();
    // Report lines for an outcome.
    static std::vector<std::string> describe(const Outcome& o, size_t frames);

    void fed(const TapeEntry&) override {}
    void lineStarting(const std::string&) override {}
    void lineEnded(const std::string&) override {}
    void frameStarting(double) override {}
    void frameEnded() override;
    void quitting() override;

private:
    void give(const TapeEntry& e, long frame);
    void compareObjects(long frame);

    Engine& engine_;
    Console& console_;
    Recording rec_;
    size_t next_ = 0;
    RecordedObjects ledger_;
    std::vector<StateSketch::Print> prints_, fullPrints_;
    Outcome out_;
    bool quit_ = false;
    bool finished_ = false;
};

}  // namespace ct
