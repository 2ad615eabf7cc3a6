/*
 * Checks how the counts of dead civilians and police become a wanted level. handleStars() chooses
 * a level from the two counters, writes the police and SWAT car caps and lights as many stars as
 * the caps add up to. Once a level is set, the latch isSet makes further calls do nothing until it
 * is cleared or the hub starts again. coolDown() removes stars, caps and police but leaves the
 * latch, and the counters outlive even a new startHub().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

class WantedLevelTest : public HubFixture {
protected:
    int lit() {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += on("/Stars/S" + std::to_string(i)) ? 1 : 0;
        return n;
    }
    // The lit stars are always the first ones.
    bool litFromTheFirst() {
        // With n stars lit, exactly S1 to Sn must be on. If S1 and S3 were lit, n would be 2 and
        // S2 would fail the test; no stars at all passes.
        const int n = lit();
        for (int i = 1; i <= 5; ++i)
            if (on("/Stars/S" + std::to_string(i)) != (i <= n)) return false;
        return true;
    }
    // Counts log lines equal to the whole text, so callers compare the number before and after a
    // call.
    size_t lines(const std::string& text) {
        size_t n = 0;
        for (auto& l : engine->log().lines()) n += l.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(WantedLevelTest, FirstRowThatHoldsSetsCapsAndStars) {
    // The rows sit on both sides of each step: 2, 5, 8, 15 or 20 civilians, or 1, 3, 5, 10 or 15
    // police. Either count is enough and they are not added: 7 and 4 stay at two cars, since 7 is
    // below 8 and 4 below 5.
    struct Case {
        int civilians, police;
        int cars, swat;
        const char* logLine;  // "" none
    } cases[] = {
        {0, 0, 0, 0, ""},     {1, 0, 0, 0, ""},   {2, 0, 1, 0, "2"}, {0, 1, 1, 0, "2"},
        {4, 2, 1, 0, "2"},    {5, 0, 2, 0, "1"},  {0, 3, 2, 0, "1"}, {7, 4, 2, 0, "1"},
        {8, 0, 2, 1, ""},     {0, 5, 2, 1, ""},   {14, 9, 2, 1, ""}, {15, 0, 3, 1, ""},
        {0, 10, 3, 1, ""},    {19, 14, 3, 1, ""}, {20, 0, 3, 2, ""}, {0, 15, 3, 2, ""},
        {100, 100, 3, 2, ""}, {1, 15, 3, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.civilians) + " civilians, " + std::to_string(c.police) +
                     " police");
        // Resets the counters and the rest before the hub starts, so no case inherits the level of
        // the one before.
        GC::restoreProgramStart();
        startHub();
        GC::civilianDeadCount = c.civilians;
        GC::policeDeadCount = c.police;
        const size_t ones = lines("1"), twos = lines("2");
        gpm().handleStars();
        EXPECT_EQ(GC::policeCarMax, c.cars);
        EXPECT_EQ(GC::swatCarMax, c.swat);
        EXPECT_EQ(lit(), c.cars + c.swat);
        EXPECT_TRUE(litFromTheFirst());
        // A count too low for any star leaves the latch open, so later kills can still set a
        // level.
        EXPECT_EQ(gpm().isSet, c.cars + c.swat > 0);
        EXPECT_EQ(lines("1") - ones, std::string(c.logLine) == "1" ? 1u : 0u);
        EXPECT_EQ(lines("2") - twos, std::string(c.logLine) == "2" ? 1u : 0u);
    }
}

TEST_F(WantedLevelTest, TheLatchHoldsUntilClearedAndNeverLowers) {
    startHub();
    GC::civilianDeadCount = 1;
    gpm().handleStars();
    EXPECT_EQ(lit(), 0);  // the first kill lights nothing
    GC::civilianDeadCount = 2;
    gpm().handleStars();
    EXPECT_EQ(lit(), 1);
    GC::civilianDeadCount = 20;
    gpm().handleStars();
    // Twenty civilians would be worth five stars, but the latch set by the first star holds.
    EXPECT_EQ(lit(), 1);
    EXPECT_EQ(GC::policeCarMax, 1);
    // A police pair dies: the latch is cleared before the re-evaluation.
    GC::civilianDeadCount = 2;
    GC::policeDeadCount = 2;
    gpm().isSet = false;
    gpm().handleStars();
    EXPECT_EQ(lit(), 1);
    // Four police reach the step at 3 but not the one at 5, hence two stars.
    GC::policeDeadCount = 4;
    gpm().isSet = false;
    gpm().handleStars();
    EXPECT_EQ(lit(), 2);
    EXPECT_EQ(GC::policeCarMax, 2);
}

TEST_F(WantedLevelTest, CoolDownClearsStarsCapsAndPoliceButKeepsLatchAndCounters) {
    startHub();
    GameObject& police = obj("/Police");
    for (int i = 0; i < 3; ++i) {
        GameObject& car = engine->createObject("Car" + std::to_string(i), &police);
        // A child below each car shows that whole subtrees go, while the Police object itself must
        // stay.
        engine->createObject("Officer", &car);
    }
    GameObject& bystander = engine->createObject("Bystander");
    GC::civilianDeadCount = 20;
    gpm().handleStars();
    EXPECT_EQ(lit(), 5);
    gpm().coolDown();
    // A frame of zero length lets the removal finish without any time passing.
    engine->frame(0.0);
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(GC::policeCarMax, 0);
    EXPECT_EQ(GC::swatCarMax, 0);
    EXPECT_TRUE(police.children().empty());
    EXPECT_EQ(engine->find("/Police"), &police);
    EXPECT_EQ(engine->find("/Bystander"), &bystander);
    EXPECT_TRUE(gpm().isSet);
    EXPECT_EQ(GC::civilianDeadCount, 20);
    // More kills light nothing while the latch holds.
    GC::civilianDeadCount = 40;
    gpm().handleStars();
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(GC::policeCarMax, 0);
    // Nothing to clear is no fault.
    gpm().coolDown();
    EXPECT_EQ(errors(), "");
}

TEST_F(WantedLevelTest, KillsOfEarlierLevelsCountInTheNextScene) {
    startHub();
    GC::civilianDeadCount = 25;
    gpm().handleStars();
    EXPECT_EQ(lit(), 5);
    // The next level: caps and latch start afresh, the counters do not.
    startHub();
    EXPECT_EQ(GC::policeCarMax, 0);
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(gpm().isSet);
    EXPECT_EQ(GC::civilianDeadCount, 25);
    // No new kill is needed: the 25 carried over are past the step at 20, so the first call gives
    // 3 + 2 stars.
    gpm().handleStars();
    EXPECT_EQ(lit(), 5);
}

}  // namespace
}  // namespace ct::test
