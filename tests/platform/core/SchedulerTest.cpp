/*
 * Steps the engine's clock by hand and checks when delayed calls, repeating calls and coroutine
 * waits run. The fixture puts one probe on each of two objects, lets a first frame pass and clears
 * the trace. A test then schedules through a probe or the engine, advances time with frame or
 * runSeconds, and reads a probe's own call count or the shared trace, which also gives the order
 * between the two probes.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace ct;
using namespace ct::test;
using ::testing::ElementsAre;

namespace {

class Calls : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerProbes();
        Probe::reset();
        loadScene(R"({"objects":[
          {"name":"A","components":[{"type":"Probe","label":"a"}]},
          {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
        a = obj("/A").getComponent<Probe>();
        b = obj("/B").getComponent<Probe>();
        // A frame of no length gets start-up over without using game time. The reset after it
        // drops what that recorded, so a later test can expect a trace of exactly a:r0.
        engine->frame(0.0);
        Probe::reset();
    }
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (auto& s : Probe::trace())
            if (s.find("ping") != std::string::npos || s.find("pong") != std::string::npos)
                out.push_back(s);
        return out;
    }
    Probe* a = nullptr;
    Probe* b = nullptr;
};

TEST_F(Calls, DelayedCallByNameRunsWhenDue) {
    EXPECT_TRUE(a->type().method("ping"));
    a->invoke("ping", 0.5f);
    engine->runSeconds(0.4);
    EXPECT_EQ(a->calls, 0);
    engine->runSeconds(0.2);
    EXPECT_EQ(a->calls, 1);
    engine->runSeconds(1.0);
    EXPECT_EQ(a->calls, 1);
}

TEST_F(Calls, UnknownNameIsAnErrorAtSchedulingTime) {
    EXPECT_FALSE(engine->invoke(*a, "nosuch", 1.0f));
    EXPECT_TRUE(engine->log().contains("Probe has no method 'nosuch'"));
    EXPECT_FALSE(engine->invoke(*a, "add", 1.0f))
        << "a method that takes an argument can't be invoked by name";
}

TEST_F(Calls, CallsDueTogetherRunInSchedulingOrder) {
    // b:pong, a:ping and a:pong share 0.3 s and keep the order they were scheduled in. b:ping,
    // asked for third but due at 0.1 s, still comes first: due time decides, scheduling order
    // breaks ties.
    b->invoke("pong", 0.3f);
    a->invoke("ping", 0.3f);
    b->invoke("ping", 0.1f);
    a->invoke("pong", 0.3f);
    engine->runSeconds(0.5);
    EXPECT_THAT(calls(), ElementsAre("b:ping", "b:pong", "a:ping", "a:pong"));
}

TEST_F(Calls, StillRunWhileInactiveAndDroppedWithTheComponent) {
    a->invoke("ping", 0.2f);
    b->invoke("ping", 0.2f);
    // Deactivating keeps a pending call, where it would stop a coroutine; destroying the object
    // drops it.
    obj("/A").setActive(false);
    engine->destroy(&obj("/B"));
    engine->runSeconds(0.5);
    EXPECT_EQ(a->calls, 1);
    EXPECT_THAT(calls(), ElementsAre("a:ping"));
}

TEST_F(Calls, NothingAdvancesAtTimeScaleZeroAndResumesWhereItStood) {
    a->invoke("ping", 1.0f);
    engine->runSeconds(0.6);
    engine->setTimeScale(0.0f);
    engine->runSeconds(5.0);
    EXPECT_EQ(a->calls, 0);
    engine->setTimeScale(1.0f);
    // 0.6 + 0.3 = 0.9 s of scaled time, the five seconds at scale zero adding none; the next 0.15
    // s passes 1.0.
    engine->runSeconds(0.3);
    EXPECT_EQ(a->calls, 0);
    engine->runSeconds(0.15);
    EXPECT_EQ(a->calls, 1);
}

TEST_F(Calls, RepeatingCallsKeepTheirRate) {
    engine->invokeRepeating(*a, "ping", 0.5f, 1.0f);
    engine->runSeconds(0.45);
    EXPECT_EQ(a->calls, 0);
    engine->runSeconds(3.1);  // 0.5, 1.5, 2.5, 3.5
    EXPECT_EQ(a->calls, 4);
    engine->destroy(a);
    engine->runSeconds(3.0);
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
}

TEST_F(Calls, ARepeatRateOfZeroOrBelowIsRefusedWithOneLine) {
    // A repeat at rate 0 would fall due again at the same instant without end. The refusal must
    // leave nothing pending, not even the first call at delay 0.
    for (float rate : {0.0f, -1.0f}) {
        SCOPED_TRACE(rate);
        size_t before = engine->log().errorCount();
        EXPECT_FALSE(engine->invokeRepeating(*a, "ping", 0.0f, rate));
        EXPECT_EQ(engine->log().errorCount(), before + 1);
        EXPECT_NE(engine->log().lines().back().text.find(
                      "invokeRepeating: Probe.ping needs a repeat rate above 0"),
                  std::string::npos)
            << engine->log().lines().back().text;
    }
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
    engine->runSeconds(0.5);
    EXPECT_EQ(a->calls, 0);
}

TEST_F(Calls, ARepeatFasterThanAFrameCatchesUpOnGameTime) {
    // Each call runs at its own due time, so a 0.005 s rate makes four calls in 0.02 s.
    ASSERT_TRUE(engine->invokeRepeating(*a, "ping", 0.0f, 0.005f));
    // Due at 0, 0.005, 0.010 and 0.015; the one at 0.020 is still 0.1 ms away. The next frame ends
    // at 0.0399 and takes 0.020 to 0.035, leaving 0.040.
    engine->frame(0.0199);
    EXPECT_EQ(a->calls, 4);
    engine->frame(0.02);
    EXPECT_EQ(a->calls, 8);
}

// The clock adds up frame times that do not sum exactly (thirty frames of
// 1/60 s come to a hair under 0.5 s); a call, a repeat and a wait still fall
// in the frame whose time reaches them, wherever in the run they start.
Coroutine everyHalfSecond(int* resumes) {
    // The loop has no end, so the counter must outlive the last frame the routine can run in.
    for (;;) {
        co_await waitSeconds(0.5f);
        ++*resumes;
    }
}

TEST_F(Calls, HalfASecondIsThirtyFramesAtSixtyFramesASecond) {
    const double frame = 1.0 / 60.0;
    std::vector<int> once;  // frames from each invoke to its call
    for (int start = 0; start < 300; ++start) {
        const int before = a->calls;
        a->invoke("ping", 0.5f);
        int n = 0;
        // The cap of 40 ends the loop if the call never comes, and that 40 then fails the count of
        // 30s.
        while (a->calls == before && n < 40) {
            engine->frame(frame);
            ++n;
        }
        once.push_back(n);
        for (int k = 0; k < start % 7; ++k) engine->frame(frame);  // start elsewhere next time
    }
    EXPECT_EQ(std::count(once.begin(), once.end(), 30), 300);

    ASSERT_TRUE(engine->invokeRepeating(*b, "ping", 0.5f, 0.5f));
    int routine = 0;
    a->startCoroutine(everyHalfSecond(&routine));
    std::vector<int> repeatAt, waitAt;  // frames at which each ran
    // 3600 frames are 60 s, so a half-second period gives 120 runs, at frames 30, 60 and on to
    // 3600.
    for (int f = 1; f <= 60 * 60; ++f) {
        const int calls = b->calls, resumes = routine;
        engine->frame(frame);
        if (b->calls != calls) repeatAt.push_back(f);
        if (routine != resumes) waitAt.push_back(f);
    }
    for (const auto* ran : {&repeatAt, &waitAt}) {
        ASSERT_EQ(ran->size(), 120u);
        for (size_t k = 0; k < ran->size(); ++k) EXPECT_EQ((*ran)[k], 30 * int(k + 1)) << k;
    }
}

// The edge of the due check: a call due at the frame's time, or within the
// clock's rounding (a microsecond) past it, runs in that frame; one a little
// later waits for the next.
TEST_F(Calls, ACallDueAtTheFramesTimeRunsInThatFrame) {
    // 2^-20 s is about 0.95 microseconds, inside the rounding allowance; twice that, about 1.9, is
    // outside. Being powers of two, both add to 0.5f exactly.
    const float hair = 1.0f / (1 << 20);
    a->invoke("ping", 0.5f);
    b->invoke("ping", 0.5f + hair);
    b->invoke("pong", 0.5f + 2 * hair);
    engine->frame(0.5);
    EXPECT_THAT(calls(), ElementsAre("a:ping", "b:ping"));
    engine->frame(0.001);
    EXPECT_THAT(calls(), ElementsAre("a:ping", "b:ping", "b:pong"));
}

TEST_F(Calls, CoroutineWaitsScaledSecondsThenOneFrame) {
    a->startCoroutine(a->routine());
    EXPECT_THAT(Probe::trace(), ElementsAre("a:r0")) << "runs at once up to its first wait";
    engine->setTimeScale(0.0f);
    engine->runSeconds(3.0);
    EXPECT_TRUE(only("r1").empty());
    engine->setTimeScale(1.0f);
    engine->runSeconds(0.9);
    EXPECT_TRUE(only("r1").empty());
    // Small steps, up to 0.2 s in all, stop at the very frame that shows r1, so r2 can be checked
    // before another frame runs.
    for (int i = 0; i < 20 && only("r1").empty(); ++i) engine->frame(0.01);
    EXPECT_EQ(only("r1").size(), 1u);
    EXPECT_TRUE(only("r2").empty()) << "next frame, not the same one";
    engine->frame(0.01);
    EXPECT_EQ(only("r2").size(), 1u);
    EXPECT_EQ(engine->scheduler().routines(), 0u);
}

TEST_F(Calls, CoroutineStopsWhenItsObjectIsDeactivated) {
    a->startCoroutine(a->routine());
    obj("/A").setActive(false);
    // Turning the object on again does not bring the routine back.
    obj("/A").setActive(true);
    engine->runSeconds(3.0);
    EXPECT_TRUE(only("r1").empty());
    EXPECT_EQ(engine->scheduler().routines(), 0u);
}

TEST_F(Calls, CoroutineStopsWhenItsObjectIsDestroyed) {
    a->startCoroutine(a->routine());
    engine->destroy(&obj("/A"));
    engine->runSeconds(3.0);
    EXPECT_TRUE(only("r1").empty());
}

}  // namespace
