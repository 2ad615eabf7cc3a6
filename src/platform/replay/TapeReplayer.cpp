/*
 * Drives an engine from a recording and finds where the two runs part. step feeds a frame's
 * entries and runs the frame, frameEnded compares the sketch, and finish feeds the trailing
 * entries and judges the end state. next_ is the index of the frame being played and links these
 * methods. ledger_ follows the recorded objects from checkpoint to checkpoint, so it has to
 * receive each set of changes in order, even when there is nothing to compare.
 */
#include "platform/replay/TapeReplayer.h"

#include <algorithm>
#include <cstdio>

#include "platform/console/Console.h"
#include "platform/console/Globals.h"
#include "platform/console/StateDigest.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace ct {

using EntryKind = TapeEntry::Kind;

TapeReplayer::TapeReplayer(Engine& engine, Console& console, Recording recording)
    : engine_(engine), console_(console), rec_(std::move(recording)) {
    const TapeHeader& h = rec_.header;
    for (auto& [k, v] : h.prefs) engine.prefs().setInt(k, v);
    for (auto& [name, value] : h.globals) {
        try {
            // A global this program does not have is skipped without a note. A value that fails to
            // parse or set is noted, and the replay goes on.
            if (globals().has(name)) globals().set(name, Json::parse(value));
        } catch (const std::exception& e) {
            out_.notes.push_back("global " + name + " cannot be put back: " + e.what());
        }
    }
    UiSystem::get().setWindowSize({h.windowWidth, h.windowHeight});
    Input::get();
    engine.setTape(this);
}

TapeReplayer::~TapeReplayer() {
    if (engine_.tape() == this) engine_.setTape(nullptr);
}

// Repeats one recorded input through the call that matches its kind. The frame number serves only
// the notes. Inputs that cannot be given are noted instead of stopping the replay, so the
// comparison shows what they led to.
void TapeReplayer::give(const TapeEntry& e, long frame) {
    Input& in = Input::get();
    const glm::vec2 p{e.x, e.y};
    switch (e.kind) {
        case EntryKind::KeyDown:
            in.keyDown(e.text);
            return;
        case EntryKind::KeyUp:
            in.keyUp(e.text);
            return;
        case EntryKind::PointerDown:
            in.pointerDown(e.id, e.button, p);
            return;
        case EntryKind::PointerMove:
            in.pointerMove(e.id, p);
            return;
        case EntryKind::PointerUp:
            in.pointerUp(e.id, p);
            return;
        case EntryKind::Hover:
            in.mouseMove(p);
            return;
        case EntryKind::Place:
            in.placePointer(p);
            return;
        case EntryKind::Scroll:
            in.scroll(e.x);
            return;
        case EntryKind::Hold:
            in.holdAxis(e.text, e.x);
            return;
        case EntryKind::Release:
            in.releaseAxis(e.text);
            return;
        case EntryKind::PadAxis:
            in.setPadAxis(e.text, e.x);
            return;
        case EntryKind::PointerLock:
            in.setPointerLocked(e.id != 0);
            // The id field carries the flag here: 0 unlocks, anything else locks.
            return;
        case EntryKind::WindowSize:
            UiSystem::get().setWindowSize(p);
            return;
        case EntryKind::Press: {
            GameObject* o = engine_.find(e.text);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            // The reason reported when the object or its button is missing; press can replace it
            // with its own.
            std::string why = "there is no button there";
            if (!b || !UiSystem::get().press(*b, &why))
                out_.notes.push_back("frame " + std::to_string(frame) + ": the press of " + e.text +
                                     " was not taken: " + why);
            return;
        }
        case EntryKind::Load:
            engine_.loadScene(e.text);
            return;
        case EntryKind::Line:
            console_.execute(e.text);
            return;
        case EntryKind::Global:
            try {
                globals().set(e.text, Json::parse(e.value));
            } catch (const std::exception& ex) {
                out_.notes.push_back("frame " + std::to_string(frame) + ": global " + e.text +
                                     " cannot be set: " + ex.what());
            }
            return;
    }
}

bool TapeReplayer::step() {
    if (quit_ || next_ >= rec_.frames.size()) return false;
    const long frame = static_cast<long>(next_);
    for (const TapeEntry& e : rec_.frames[next_].entries) give(e, frame);
    if (quit_) return false;  // a line given quit the game
    engine_.frame(rec_.frames[next_].dt);
    // Advances only after the frame has run, because frameEnded uses next_ as the index of the
    // frame under way.
    ++next_;
    return !quit_ && next_ < rec_.frames.size();
}

void TapeReplayer::frameEnded() {
    // Trailing entries may run frames of their own. next_ is then past the last recorded frame and
    // there is nothing to compare with.
    if (next_ >= rec_.frames.size() || finished_) return;
    const TapeFrame& f = rec_.frames[next_];
    const long frame = static_cast<long>(next_);
    if (quit_) return;  // the recording ends inside this frame; finish compares
    const uint32_t h = StateSketch::take(engine_, prints_);
    // Keeps the first difference only; later frames usually differ because of it.
    if (out_.partFrame < 0 && h != f.hash) out_.partFrame = frame;
    if (f.checkpoint) {
        // If the runs part at frame 41, the object is looked for at index 59, the next checkpoint.
        // Objects are named once, so later checkpoints only bring the ledger up to date.
        if (out_.partFrame >= 0 && out_.object.empty()) {
            ledger_.apply(f.changes);
            compareObjects(frame);
        } else {
            ledger_.apply(f.changes);
        }
    }
}

void TapeReplayer::compareObjects(long frame) {
    bool recorded = false;
    const std::optional<std::string> d = ledger_.firstDifference(prints_, &recorded);
    // The runs may agree again by the checkpoint. The object then stays empty and the next
    // checkpoint looks again.
    if (!d) return;
    out_.object = *d;
    out_.objectFrame = frame;
    // Tells a thing that is missing from the replay from one that is there with another hash.
    const bool here = std::any_of(prints_.begin(), prints_.end(), [&](const StateSketch::Print& p) {
        return StateSketch::nameOf(p) == *d;
    });
    if (!here)
        out_.objectWhat = "the replay does not have it";
    else if (!recorded)
        out_.objectWhat = "the recording does not have it";
    else if (d->rfind("pref.", 0) == 0 || d->rfind("global.", 0) == 0 || *d == "time.now")
        out_.objectWhat = "its value differs";
    else
        out_.objectWhat = "its position, active flag or components' enabled flags differ";
}

void TapeReplayer::quitting() {
    if (finished_ || quit_) return;
    quit_ = true;
    // Taken at once, since the state can change between the quit and finish. The recorder takes
    // its final snapshot at the same hook.
    out_.hash = StateDigest::of(engine_);
    StateSketch::take(engine_, prints_);
    StateSketch::takeFull(engine_, fullPrints_);
}

TapeReplayer::Outcome TapeReplayer::finish() {
    // Feeding the trailing entries twice would change the state, so later calls return the stored
    // outcome.
    if (finished_) return out_;
    if (!quit_) {
        for (const TapeEntry& e : rec_.trailing) {
            give(e, static_cast<long>(next_));
            // An entry can quit the game. The hash and prints were taken at that moment, and the
            // remaining entries must not be fed.
            if (quit_) break;
        }
    }
    if (!quit_) {
        out_.hash = StateDigest::of(engine_);
        StateSketch::take(engine_, prints_);
        StateSketch::takeFull(engine_, fullPrints_);
    }
    finished_ = true;
    out_.recordedHash = rec_.finalHash;
    // next_ stays one short when the last frame has not returned to step: 99 of 100. That counts
    // as complete only if the recording also quit inside a frame and the replay has quit.
    const bool ranAll = next_ == rec_.frames.size() ||
                        (rec_.quitInFrame && next_ + 1 == rec_.frames.size() && quit_);
    out_.equal = ranAll && out_.partFrame < 0 && out_.hash == out_.recordedHash;
    if (ranAll && out_.object.empty() && (out_.partFrame >= 0 || !out_.equal)) {
        // The ledger stands at the last checkpoint, and the final changes bring it to the recorded
        // end state that prints_ is compared with.
        ledger_.apply(rec_.finalChanges);
        compareObjects(static_cast<long>(next_));
        // After 100 equal frames this gives 100, one past the last index, which describe reports
        // as a difference in the end state only.
        if (out_.partFrame < 0 && out_.hash != out_.recordedHash)
            out_.partFrame = static_cast<long>(next_);
    }
    if (ranAll && out_.object.empty() && !out_.equal) {
        // Every place agrees: look at the fields.
        RecordedObjects full;
        // finalObjects is a complete list, so it goes into an empty ledger. Its hashes include
        // fields and would not match those in ledger_.
        full.apply(rec_.finalObjects);
        bool recorded = false;
        if (auto d = full.firstDifference(fullPrints_, &recorded)) {
            out_.object = *d;
            out_.objectFrame = static_cast<long>(next_);
            out_.objectWhat =
                recorded ? "a field of its components differs" : "the recording does not have it";
        }
    }
    return out_;
}

// Puts the notes first, then the verdict. A replay that stopped early with no differing frame has
// partFrame -1, so only the closing line says it is different.
std::vector<std::string> TapeReplayer::describe(const Outcome& o, size_t frames) {
    std::vector<std::string> lines;
    for (const std::string& n : o.notes) lines.push_back("replay: " + n);
    if (o.equal) {
        lines.push_back("replay: " + std::to_string(frames) + " frames, hash " + o.hash +
                        ", recorded " + o.recordedHash + ": equal");
        return lines;
    }
    if (o.partFrame >= 0 && static_cast<size_t>(o.partFrame) < frames)
        lines.push_back("replay: parts from the recording at frame " + std::to_string(o.partFrame));
    else if (o.partFrame >= 0)
        lines.push_back("replay: every frame agrees on the objects' places; the end state differs");
    if (!o.object.empty())
        lines.push_back("replay: first object that differs (at frame " +
                        std::to_string(o.objectFrame) + "): " + o.object + ": " + o.objectWhat);
    lines.push_back("replay: " + std::to_string(frames) + " frames, hash " + o.hash +
                    ", recorded " + o.recordedHash + ": different");
    return lines;
}

}  // namespace ct
