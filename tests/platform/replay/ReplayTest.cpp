/*
 * Records a short session on a small walking scene, plays it back in a new engine and checks that
 * the replay ends on the same hash, or names the frame and object where it parts. record() drives
 * the input and the console while a recorder watches; replay() rebuilds the engine and steps the
 * recording through it. The tests change the recording or the scene between the two. The frame
 * numbers they expect follow from the run lengths in record(), so those must change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/console/Console.h"
#include "platform/input/Input.h"
#include "platform/input/InputConsole.h"
#include "platform/replay/TapeRecorder.h"
#include "platform/replay/TapeReplayer.h"
#include "platform/ui/UiConsole.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

using Kind = TapeEntry::Kind;

// Walks with the horizontal axis, hops on Space.
class Walker : public Component {
public:
    float speed = 2.0f;
    static void reflect(TypeBuilder<Walker>& t) { t.field("speed", &Walker::speed); }
    void update() override {
        Input& in = Input::get();
        glm::vec3 p = gameObject().transform().position();
        // The step depends on the axis, the speed and the frame time, so a change to one of them
        // shows in the position while the axis is held.
        p.x += in.getAxis("Horizontal") * speed * engine().deltaTime();
        if (in.getKeyDown("space")) p.y += 1.0f;
        gameObject().transform().setPosition(p);
    }
};

// Still has no components, so only a console line moves it. to_string writes 2.0 as 2.000000,
// which JSON reads as a number.
std::string scene(float speed) {
    return R"({"name": "Walk", "objects": [
        {"name": "Still", "position": [5, 0, 0]},
        {"name": "Walker", "components": [{"type": "Walker", "speed": )" +
           std::to_string(speed) + R"(}]}]})";
}

class Replay : public EngineFixture {
protected:
    void SetUp() override {
        // A function's static is initialised once per process, so Walker is registered a single
        // time however many tests run, and before the first engine is set up.
        static const bool registered = [] {
            types().add<Walker>("Walker");
            return true;
        }();
        (void)registered;
        EngineFixture::SetUp();
    }

    // A session on the walking scene: the tape watches from after the load.
    Recording record() {
        loadScene(scene(2.0f));
        Console console(*engine);
        installInputCommands(console);
        TapeRecorder tape(*engine, "test", "headless", "Walk");
        Input& in = Input::get();
        // The runs add up to 85 frames: 0 to 9 idle, 10 to 29 with the axis held, 30 to 44 from
        // the console line and 45 to 84 after the release. Input given between runs is kept with
        // the next frame; the last move has no next frame and becomes a trailing entry.
        engine->runFrames(10);
        in.holdAxis("Horizontal", 1.0f);  // as the bot's stick does
        engine->runFrames(20);
        console.execute("key space");  // a line that runs no frame is kept whole
        console.execute("frames 15");  // one that runs frames is kept as the frames
        in.releaseAxis("Horizontal");
        in.keyDown("space");
        engine->runFrames(40);
        console.execute("move /Still 6 0 0");
        engine->quit();
        return tape.result();
    }

    // Plays `rec` in a new engine on the scene with this walking speed.
    TapeReplayer::Outcome replay(const Recording& rec, float speed) {
        // The old engine is destroyed before its successor is built. The console and recorder that
        // record() made on it have gone out of scope by then.
        engine.reset();
        EngineFixture::SetUp();
        loadScene(scene(speed));
        Console console(*engine);
        installInputCommands(console);
        installUiCommands(console);
        TapeReplayer tape(*engine, console, rec);
        while (tape.step()) {
        }
        return tape.finish();
    }
};

TEST_F(Replay, ASessionPlaysBackToItsHash) {
    const Recording rec = record();
    ASSERT_EQ(rec.frames.size(), 85u);
    EXPECT_EQ(rec.frames[10].entries,
              (std::vector<TapeEntry>{{Kind::Hold, "Horizontal", {}, 0, 0, 1.0f, 0.0f}}));
    EXPECT_EQ(rec.frames[30].entries, (std::vector<TapeEntry>{{Kind::Line, "key space"}}));
    EXPECT_EQ(rec.trailing, (std::vector<TapeEntry>{{Kind::Line, "move /Still 6 0 0"}}));
    // Playing the decoded bytes instead of rec itself shows that the file keeps what a replay
    // needs.
    const TapeReplayer::Outcome o = replay(Recording::decode(rec.encode()), 2.0f);
    EXPECT_TRUE(o.equal) << o.partFrame << " " << o.object;
    EXPECT_EQ(o.hash, rec.finalHash);
    EXPECT_EQ(o.partFrame, -1);
}

TEST_F(Replay, APartedReplayNamesTheFrameAndTheObject) {
    const Recording rec = record();
    // The changed speed parts at frame 10 and not at 0, because speed has no effect on the
    // position until the axis is held. The dropped tap parts at frame 30, where Walker misses its
    // hop.
    const struct {
        const char* what;
        int inputFrame;  // the frame whose input is changed; -1: the scene is
        float speed;
        long part;
        const char* object;
    } cases[] = {
        {"a held axis changed", 10, 2.0f, 10, "/Walker"},
        {"a tap dropped", 30, 2.0f, 30, "/Walker"},
        {"the scene's speed changed", -1, 3.0f, 10, "/Walker"},
    };
    for (auto& c : cases) {
        Recording bad = rec;
        if (c.inputFrame == 10) bad.frames[10].entries[0].x = 0.5f;
        if (c.inputFrame == 30) bad.frames[30].entries.clear();
        const TapeReplayer::Outcome o = replay(bad, c.speed);
        EXPECT_FALSE(o.equal) << c.what;
        EXPECT_EQ(o.partFrame, c.part) << c.what;
        EXPECT_EQ(o.object, c.object) << c.what;
        EXPECT_NE(o.hash, rec.finalHash) << c.what;
        const auto lines = TapeReplayer::describe(o, bad.frames.size());
        EXPECT_NE(lines.front().find("frame " + std::to_string(c.part)), std::string::npos)
            << lines.front();
    }
}

TEST_F(Replay, TheStateAtTheEndIsComparedToo) {
    const Recording rec = record();
    // What was fed after the last frame moves an object; a field no frame's sketch sees.
    const struct {
        const char* line;
        const char* object;
        const char* what;
    } cases[] = {
        {"move /Still 7 0 0", "/Still", "its position"},
        {"set @Walker.speed 4", "/Walker", "a field of its components differs"},
    };
    for (auto& c : cases) {
        Recording bad = rec;
        // The added line plays after the recorded move and has the last word: /Still ends at x = 7
        // instead of 6.
        bad.trailing.push_back({Kind::Line, c.line});
        const TapeReplayer::Outcome o = replay(bad, 2.0f);
        EXPECT_FALSE(o.equal) << c.line;
        // The frames are numbered 0 to 84, so 85 stands for a difference found only in the state
        // after the last one.
        EXPECT_EQ(o.partFrame, 85) << c.line;
        EXPECT_EQ(o.object, c.object) << c.line;
        // rfind with position 0 matches only at the start, so the description may go on after this
        // text.
        EXPECT_EQ(o.objectWhat.rfind(c.what, 0), 0u) << o.objectWhat;
    }
}

}  // namespace
}  // namespace ct::test
