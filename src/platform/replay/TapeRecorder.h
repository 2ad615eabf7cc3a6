#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Tape.h"
#include "platform/replay/ObjectLedger.h"
#include "platform/replay/Recording.h"

namespace ct {

class Engine;

// Keeps a session from now on: the start state as the engine holds it, then
// every frame's time and inputs and a sketch of the state it left. Console
// lines that run no frames are kept whole (what they fed is theirs); a line
// that runs frames is kept as what it fed and the frames.
class TapeRecorder : public Tape {
public:
    // Two hours at 60 frames a second; past it the session ends there.
    static constexpr size_t kMaxFrames = 2 * 60 * 60 * 60;

    TapeRecorder(Engine& engine, std::string build, std::string source, std::string scene);
    ~TapeRecorder() override;
    TapeRecorder(const TapeRecorder&) = delete;
    TapeRecorder& operator=(const TapeRecorder&) = delete;

    // The session up to now, ending in the state as it stands (its full hash).
    Recording snapshot() const;
    // The session as it was when the game began to quit (or reached the limit); else now.
    Recording result() const { return done_ ? final_ : snapshot(); }
    bool done() const { return done_; }

    void fed(const TapeEntry& entry) override;
    void lineStarting(const std::string& line) override;
    void lineEnded(const std::string& line) override;
    void frameStarting(double dt) override;
    void frameEnded() override;
    void quitting() override;

private:
    using GlobalValues = std::vector<std::pair<std::string, std::string>>;
    static GlobalValues globalValues();
    // Globals a harness set between frames (the bot choosing a level) are inputs too.
    void noteGlobals();
    std::vector<TapeEntry> pendingAsEnded() const;

    Engine& engine_;
    Recording rec_;
    std::vector<TapeEntry> pending_;
    GlobalValues globals_;
    ObjectLedger ledger_;
    std::vector<StateSketch::Print> prints_;
    int depth_ = 0;
    bool lineFrames_ = false;
    size_t lineMark_ = 0;
    std::string line_;
    bool done_ = false;
    Recording final_;
};

}  // namespace ct
