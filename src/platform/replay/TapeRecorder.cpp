/*
 * Builds a recording from the hooks of a running session. Inputs gather in pending_ until a frame
 * starts and takes them; when the frame ends, it gets the hash of the state it left. Globals have
 * no hook of their own: they are compared with globals_, the last known values, and differences
 * become entries. Once done_ is set, the hooks return at once and final_ is the result.
 */
#include "platform/replay/TapeRecorder.h"

#include "platform/console/CommandLine.h"
#include "platform/console/Globals.h"
#include "platform/console/StateDigest.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiSystem.h"

namespace ct {

TapeRecorder::TapeRecorder(Engine& engine, std::string build, std::string source, std::string scene)
    : engine_(engine) {
    TapeHeader& h = rec_.header;
    h.build = std::move(build);
    h.seed = engine.config().seed;
    h.source = std::move(source);
    h.scene = std::move(scene);
    const glm::vec2 size = UiSystem::get().windowSize();
    h.windowWidth = size.x;
    h.windowHeight = size.y;
    h.prefs = engine.prefs().all();
    globals_ = globalValues();
    h.globals = globals_;
    engine.setTape(this);
}

TapeRecorder::~TapeRecorder() {
    // Another tape may have been set since, and it must stay in place.
    if (engine_.tape() == this) engine_.setTape(nullptr);
}

TapeRecorder::GlobalValues TapeRecorder::globalValues() {
    GlobalValues out;
    for (auto& n : globals().names())
        out.emplace_back(n, CommandLine::dump(CommandLine::tidy(globals().get(n))));
    return out;
}

void TapeRecorder::noteGlobals() {
    GlobalValues now = globalValues();
    if (now == globals_) return;
    for (auto& [name, value] : now) {
        bool same = false;
        for (auto& [n, v] : globals_)
            if (n == name) same = v == value;
        if (!same) pending_.push_back({TapeEntry::Kind::Global, name, value});
    }
    globals_ = std::move(now);
}

void TapeRecorder::fed(const TapeEntry& entry) {
    if (done_) return;
    // Goes ahead of the entry, so a replay sets the changed globals before it feeds the input.
    noteGlobals();
    pending_.push_back(entry);
}

void TapeRecorder::lineStarting(const std::string& line) {
    // Lines can run other lines. Only the outermost, at depth 0, sets the mark.
    if (done_ || depth_++ > 0) return;
    noteGlobals();
    // Taken after noteGlobals, so globals changed before the line stay in front of it when the
    // line's own entries are cut.
    lineMark_ = pending_.size();
    lineFrames_ = false;
    line_ = line;
}

void TapeRecorder::lineEnded(const std::string& line) {
    if (done_ || --depth_ > 0) return;
    // The frames already hold part of what the line fed. Keeping the line as well would run them
    // twice in a replay.
    if (lineFrames_) return;
    // Played again, the line feeds the same again: keep it instead of what it fed.
    pending_.resize(lineMark_);
    pending_.push_back({TapeEntry::Kind::Line, line});
    // The line sets these again when replayed, so they must not show up as separate entries.
    globals_ = globalValues();
}

void TapeRecorder::frameStarting(double dt) {
    if (done_) return;
    noteGlobals();
    if (depth_ > 0) lineFrames_ = true;
    TapeFrame& f = rec_.frames.emplace_back();
    f.entries = std::move(pending_);
    f.dt = dt;
    pending_.clear();
}

void TapeRecorder::frameEnded() {
    if (done_ || rec_.frames.empty()) return;
    TapeFrame& f = rec_.frames.back();
    f.hash = StateSketch::take(engine_, prints_);
    // Frames 30, 60, 90 and so on, at indexes 29, 59, 89.
    if (rec_.frames.size() % Recording::kCheckpointEvery == 0) {
        f.checkpoint = true;
        f.changes = ledger_.update(prints_);
    }
    globals_ = globalValues();  // what the frame changed is the game's own doing
    if (rec_.frames.size() >= kMaxFrames) {
        engine_.log().error("the session tape is full (" + std::to_string(kMaxFrames) +
                            " frames); it keeps the session up to here");
        // Must come before done_ is set, because result() returns final_ from then on.
        final_ = snapshot();
        done_ = true;
    }
}

void TapeRecorder::quitting() {
    if (done_) return;
    final_ = snapshot();
    done_ = true;
}

std::vector<TapeEntry> TapeRecorder::pendingAsEnded() const {
    // Inside a line that has run no frame: the line, as it will be kept.
    if (depth_ == 0 || lineFrames_) return pending_;
    // Drops what the open line has fed so far, just as lineEnded would.
    std::vector<TapeEntry> out(pending_.begin(), pending_.begin() + lineMark_);
    out.push_back({TapeEntry::Kind::Line, line_});
    return out;
}

Recording TapeRecorder::snapshot() const {
    Recording r = rec_;
    r.trailing = pendingAsEnded();
    r.quitInFrame = engine_.inFrame();
    std::vector<StateSketch::Print> prints;
    StateSketch::take(engine_, prints);
    r.finalChanges = ledger_.diff(prints);
    StateSketch::takeFull(engine_, prints);
    // A fresh ledger knows no objects, so the diff lists them all and not just the changed ones.
    r.finalObjects = ObjectLedger().diff(prints);
    r.finalHash = StateDigest::of(engine_);
    return r;
}

}  // namespace ct
