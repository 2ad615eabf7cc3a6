/*
 * Brings a hero, a hit box and hand-made contacts to destination points and checks what each tag
 * does. A site is built as scene text and added to the hub scene; entering moves the hero into its
 * trigger volume and runs a physics step, which delivers the callback. Timed tags then fill one
 * radial bar shared by the points, and delayed actions follow in engine time. Results show in the
 * point's own flags, the mission manager, the prefs and the HUD objects. GameConstants outlive a
 * scene, so looped cases call restoreProgramStart before startHub.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/ScreenFade.h"
#include "sites/DestinationPoint.h"
#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// 50 m from the origin, well outside the volumes, which reach only 1 m from a site's centre along
// z.
const glm::vec3 kAway{0, 0, -50};

// A site at (x, 0, 0) with a 2 m trigger volume standing on the ground.
std::string site(const std::string& name, const std::string& tag, float x,
                 const std::string& fields = "", bool active = true,
                 const std::string& children = "") {
    // The text begins with a comma, so several sites can be joined and appended after other
    // objects in a scene's list.
    std::string s =
        R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
        std::to_string(x) + R"(, 0, 0], "active": )" + (active ? "true" : "false") +
        R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2],
                      "center": [0, 1, 0]}, {"type": "Animator"}, {"type": "DestinationPoint")" +
        (fields.empty() ? "" : ", " + fields) + "}]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

class DestinationPointTest : public HubFixture {
protected:
    void heroAt(const glm::vec3& p) { obj("/Player").transform().setPosition(p); }
    // The move alone is not enough; the physics step is what reports the overlap to the point.
    void enter(const std::string& path) {
        heroAt(obj(path).transform().position());
        steps(1);
    }
    void leave() {
        heroAt(kAway);
        steps(1);
    }
    DestinationPoint& point(const std::string& path) {
        return *obj(path).getComponent<DestinationPoint>();
    }
    bool exists(const std::string& path) { return engine->find(path) != nullptr; }
    Animator& anim(const std::string& path) { return *obj(path).getComponent<Animator>(); }
    std::string dialogText() { return obj("/DialogBox/Text").getComponent<Text>()->text; }
    // A mission step that only shows a line, so that gameControl calls can be counted.
    void atTalkStep() {
        GC::activeLevel = 2;
        gpm().objectiveCount = 2;
    }
    // Stands in the volume until the bar has filled and emptied; the physics
    // steps it took (0 when it never completed within `limit`).
    int standUntilTheBarFills(int limit = 700) {
        // The bar is hidden and empty before it starts as well as after it ends, so this flag is
        // needed to tell the two apart. A point that never starts its bar runs through the limit
        // and gives 0.
        bool shown = false;
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (on("/Radial")) shown = true;
            if (shown && !on("/Radial") && fill() == 0.0f) return i;
        }
        return 0;
    }
};

// ---- entering ------------------------------------------------------------------

TEST_F(DestinationPointTest, EntryRulesFireOnceAndOnlyForThePlayer) {
    // Three visits separate a tag that fires once from one that fires at each visit: from 2, dest
    // and boss1 reach 3 and not 5. Only dest switches its site off, and Grass alone fails the
    // mission.
    struct Case {
        const char* tag;
        int countAfter;  // objectiveCount after three visits (2: never advanced)
        bool activeAfter;
        bool failed;
    } cases[] = {
        {"dest", 3, false, false},    {"boss1", 3, true, false}, {"Grass", 2, true, true},
        {"Untagged", 2, true, false}, {"Water", 2, true, false}, {"Finish", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GC::restoreProgramStart();
        prefs().deleteAll();
        startHub(site("Site", c.tag, 0) +
                 R"(, {"name": "Walker", "position": [0, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]})");
        atTalkStep();
        steps(2);  // an untagged walker inside from the start changes nothing
        EXPECT_EQ(gpm().objectiveCount, 2);
        for (int visit = 0; visit < 3; ++visit) {
            enter("/Site");
            leave();
        }
        EXPECT_EQ(gpm().objectiveCount, c.countAfter);
        if (c.countAfter == 3) {
            EXPECT_EQ(dialogText(), "Bobby: Hey cousin, how's business?");
        }
        EXPECT_EQ(on("/Site"), c.activeAfter);
        EXPECT_EQ(on("/FailPanel"), c.failed);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(DestinationPointTest, DestDeactivatesItselfAtTheFirstEntry) {
    startHub(site("Meet", "dest", 0));
    atTalkStep();
    enter("/Meet");
    EXPECT_FALSE(on("/Meet"));
    EXPECT_TRUE(point("/Meet").oneTimeCheck);
    // Switched on again by the script: the point has fired for good.
    obj("/Meet").setActive(true);
    // The hero has to go out first, or the next move would be no new entry.
    leave();
    enter("/Meet");
    EXPECT_EQ(gpm().objectiveCount, 3);
    EXPECT_TRUE(on("/Meet"));
}

TEST_F(DestinationPointTest, CashNearTheTopOfTheRangeHoldsThere) {
    startHub(site("Money", "cash", 0));
    // Only 3 below the maximum, while a pickup pays at least 5, so the sum would run past the
    // range if it were not held.
    prefs().setInt(GC::currency, GC::maxCurrency - 3);
    enter("/Money");
    EXPECT_EQ(pref(GC::currency), GC::maxCurrency);
    EXPECT_EQ(savedPref(GC::currency), GC::maxCurrency);
}

TEST_F(DestinationPointTest, CashPaysFiveToTwentySavesAtOnceAndGoes) {
    startHub(site("Money", "cash", 0));
    prefs().setInt(GC::currency, 100);
    enter("/Money");
    const int paid = pref(GC::currency) - 100;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 20);
    EXPECT_EQ(savedPref(GC::currency), 100 + paid);
    steps(1);
    EXPECT_FALSE(exists("/Money"));
    steps(3);
    EXPECT_EQ(pref(GC::currency), 100 + paid);

    // Over many pickups every amount from 5 to 20 turns up, and nothing else.
    Collider& hero = *obj("/Player").getComponent<CapsuleCollider>();
    // Indexed by amount, so slots up to 20 are needed; the asserts below keep the index in range.
    std::vector<int> seen(32, 0);
    // If the 16 amounts are equally likely, the chance that 400 pickups miss one of them is about
    // 16 * (15/16)^400, or 1e-10, so a random failure is not to be expected.
    for (int i = 0; i < 400; ++i) {
        GameObject& c = engine->createObject("Pickup");
        c.setTag("cash");
        auto& p = c.addComponent<DestinationPoint>();
        const int before = pref(GC::currency);
        p.onTriggerEnter(hero);
        p.onTriggerEnter(hero);  // a second touch in the same step pays nothing
        const int got = pref(GC::currency) - before;
        ASSERT_GE(got, 5);
        ASSERT_LE(got, 20);
        seen[size_t(got)] += 1;
        // A frame of zero length lets the picked-up object go without moving game time on.
        engine->frame(0.0);
    }
    for (int v = 5; v <= 20; ++v) EXPECT_GT(seen[size_t(v)], 0) << v;
    EXPECT_EQ(errors(), "");
}

TEST_F(DestinationPointTest, StoreAsksEveryTimeOnePointTwoSecondsAfterEntry) {
    startHub(site("Store", "store", 0));
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        enter("/Store");
        EXPECT_EQ(ScreenFade::get().target(), GamePlayManager::kPlayFade);
        // 1.1 s and then 1.3 s after entry, one check on either side of the 1.2 s delay.
        seconds(1.1);
        EXPECT_FALSE(on("/QuestionPanel"));
        seconds(0.2);
        EXPECT_TRUE(on("/QuestionPanel"));
        EXPECT_FALSE(on("/MainCanvas"));
        EXPECT_FALSE(on("/Minimap"));
        // Closes the panel by hand, so the next visit has to open it again.
        gpm().toggleQuestionPanel(false);
        leave();
        seconds(2.0);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(DestinationPointTest, Boss2CountsOneKillHoweverOftenTheHitBoxPasses) {
    startHub(site("Boss", "boss2", 0) +
             R"(, {"name": "hitBox", "position": [0, 0, -20], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider",
         "isTrigger": true, "radius": 0.3}]})");
    obj("/DeathSound").getComponent<AudioSource>()->clip = "civilian_death.wav";
    enter("/Boss");  // the hero's own body is no blow
    EXPECT_EQ(GC::enemyDeadCount, 0);
    leave();
    // Each round is a full entry and exit of the trigger volume; the second and third must find
    // the boss already dead.
    for (int blow = 0; blow < 3; ++blow) {
        obj("/hitBox").transform().setPosition({0, 1, 0});
        steps(1);
        obj("/hitBox").transform().setPosition({0, 0, -20});
        steps(1);
    }
    EXPECT_EQ(GC::enemyDeadCount, 1);
    EXPECT_EQ(AudioSystem::of(*engine).countPlays("civilian_death.wav"), 1);
    EXPECT_TRUE(anim("/Boss").getBool("isDead"));
    EXPECT_TRUE(on("/Boss"));
}

// ---- the radial countdown ------------------------------------------------------

class CoolDownTest : public DestinationPointTest {
protected:
    void SetUp() override {
        DestinationPointTest::SetUp();
        // Hide starts inactive, so that its appearance on entry can be seen; the door needs an
        // Animator to hold the closeDoor flag.
        startHub(site("Garage", "cooldown", 0,
                      R"("nextDestination": "/Garage/Door", "objHide": "/Garage/Hide")", true,
                      R"({"name": "Door", "components": [{"type": "Animator"}]},
                         {"name": "Hide", "active": false})"));
        // Two stars lit, two police cars with an officer each.
        GC::civilianDeadCount = 5;
        gpm().handleStars();
        for (int i = 0; i < 2; ++i) {
            GameObject& car = engine->createObject("PoliceCar", &obj("/Police"));
            engine->createObject("Officer", &car);
        }
    }
    bool doorClosed() { return anim("/Garage/Door").getBool("closeDoor"); }
};

TEST_F(CoolDownTest, TenSecondsClearTheStarsAndTheDoorOpensThreePointTwoSecondsLater) {
    enter("/Garage");
    EXPECT_TRUE(doorClosed());
    EXPECT_TRUE(on("/Garage/Hide"));
    EXPECT_FALSE(point("/Garage").oneTimeCheck);  // entry does not mark it fired
    seconds(5.0);
    EXPECT_TRUE(on("/Radial"));
    EXPECT_NEAR(fill(), 0.5f, 0.01f);
    // The remaining 5 s at 0.02 s a step make 250 steps.
    const int taken = standUntilTheBarFills();
    // 10 s of physics steps in all, 5 of them already stood.
    EXPECT_NEAR(taken, 250, 2);
    EXPECT_TRUE(point("/Garage").radialBarCheck);
    EXPECT_EQ(ScreenFade::get().target(), GamePlayManager::kPlayFade);
    // 1.1 s is before the delayed clear and 1.3 s after it; until then the stars and cars have to
    // stay.
    seconds(1.1);
    EXPECT_TRUE(on("/Stars/S1"));
    EXPECT_EQ(obj("/Police").children().size(), 2u);
    seconds(0.2);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(on("/Stars/S" + std::to_string(i))) << i;
    EXPECT_EQ(GC::policeCarMax, 0);
    EXPECT_EQ(GC::swatCarMax, 0);
    EXPECT_TRUE(obj("/Police").children().empty());
    EXPECT_TRUE(doorClosed());
    seconds(1.8);  // 3.1 s after the bar filled
    EXPECT_TRUE(doorClosed());
    // Takes the time from 3.1 to 3.3 s, past the 3.2 s at which the door opens.
    seconds(0.2);
    EXPECT_FALSE(doorClosed());
    EXPECT_FALSE(on("/Garage/Hide"));
    // Finished for good: standing on, leaving and coming back show no bar.
    seconds(3.0);
    leave();
    enter("/Garage");
    seconds(3.0);
    EXPECT_FALSE(on("/Radial"));
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(CoolDownTest, LeavingEarlyEmptiesTheBarAndComingBackStartsFromZero) {
    enter("/Garage");
    seconds(3.0);
    EXPECT_NEAR(fill(), 0.3f, 0.01f);
    leave();
    EXPECT_FALSE(on("/Radial"));
    EXPECT_EQ(fill(), 0.0f);
    // Had the 0.3 from the first stay been kept, one more second would give 0.4 and not 0.1.
    enter("/Garage");
    seconds(1.0);
    EXPECT_NEAR(fill(), 0.1f, 0.01f);
    // 9 of the 10 seconds are left, which is 450 steps.
    EXPECT_NEAR(standUntilTheBarFills(), 450, 2);
}

TEST_F(CoolDownTest, PausedGameHoldsTheBarAndTheDelayedCalls) {
    enter("/Garage");
    seconds(2.0);
    const float before = fill();
    engine->setTimeScale(0.0f);
    // 100 frames of one fixed step each, or 2 s of real time, during which scaled time stands
    // still.
    for (int i = 0; i < 100; ++i) engine->frame(Engine::kFixedStep);
    EXPECT_EQ(fill(), before);
    engine->setTimeScale(1.0f);
    seconds(1.0);
    EXPECT_GT(fill(), before);
}

// Which levels a timed point completes, and how.
TEST_F(DestinationPointTest, TimedPointsCompleteByLevel) {
    struct Case {
        const char* tag;
        int level;
        bool counts;  // the bar runs at all
        bool fades;
        double delay;  // seconds from the full bar to Complete; < 0: no Complete
    } cases[] = {
        {"Finish", 1, true, true, 1.2}, {"Finish", 5, true, true, 1.2},
        {"Finish", 8, true, true, 1.2}, {"Finish", 9, false, false, -1},
        {"End", 3, true, false, 1.0},   {"End", 2, false, false, -1},
        {"End", 4, false, false, -1},   {"basket", 6, true, true, 1.2},
        {"Start", 1, true, false, 1.2}, {"Start", 5, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level " + std::to_string(c.level));
        GC::restoreProgramStart();
        // The level is set after the reset, so the reset cannot overwrite it, and before the scene
        // that depends on it starts.
        GC::activeLevel = c.level;
        startHub(site("Bay", c.tag, 0));
        gpm().objectiveCount = 999;  // past every script: gameControl does nothing
        // Switched off so that the completion can be seen switching it on.
        obj("/MainCanvas").setActive(false);
        enter("/Bay");
        const int taken = standUntilTheBarFills(520);
        if (!c.counts) {
            EXPECT_EQ(taken, 0);
            EXPECT_FALSE(point("/Bay").oneTimeCheck);
            continue;
        }
        EXPECT_NEAR(taken, 500, 2);
        EXPECT_TRUE(point("/Bay").oneTimeCheck);
        EXPECT_EQ(
            ScreenFade::get().present() && ScreenFade::get().target() == GamePlayManager::kPlayFade,
            c.fades);
        // Start at level 5 comes here: its bar fills and the point fires, but no completion
        // follows even after 2 s.
        if (c.delay < 0) {
            seconds(2.0);
            EXPECT_FALSE(point("/Bay").completeTimeCheck);
            EXPECT_FALSE(on("/MainCanvas"));
            continue;
        }
        // 0.1 s before and 0.1 s after the delay, so the completion has to fall within a 0.2 s
        // window: for 1.2, between 1.1 and 1.3 s.
        seconds(c.delay - 0.1);
        EXPECT_FALSE(point("/Bay").completeTimeCheck);
        seconds(0.2);
        EXPECT_TRUE(point("/Bay").completeTimeCheck);
        EXPECT_TRUE(on("/MainCanvas"));
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(DestinationPointTest, StartPointsLoadAndDumpByLevel) {
    // Level 2: the dump-truck line comes 1.2 s after the fade.
    GC::activeLevel = 2;
    startHub(site("Load", "Start", 0));
    enter("/Load");
    standUntilTheBarFills();
    EXPECT_EQ(ScreenFade::get().target(), GamePlayManager::kPlayFade);
    seconds(1.3);
    EXPECT_EQ(dialogText(), "Now Drive the Dump Truck and then Drop Stone Gravel to Old Road");
    EXPECT_TRUE(on("/DialogBox"));

    // Level 4: the line at once, the first objective cleared, the point gone.
    GC::restoreProgramStart();
    GC::activeLevel = 4;
    startHub(site("Dump", "Start", 0));
    enter("/Dump");
    standUntilTheBarFills();
    EXPECT_EQ(dialogText(), "Now Dump All the Stone Gravel on the Destroyed Road");
    EXPECT_TRUE(GC::firstObjectiveCleared);
    EXPECT_FALSE(on("/Dump"));
    EXPECT_EQ(errors(), "");
}

TEST_F(DestinationPointTest, TwoPointsStoodInTogetherFillTheSharedBarTwiceAsFast) {
    GC::activeLevel = 1;
    startHub(site("A", "Finish", 0) + site("B", "Finish", 0.5f));
    gpm().objectiveCount = 999;
    // A reaches from -1 to 1 and B from -0.5 to 1.5 along x, so 0.25 lies within both.
    heroAt({0.25f, 0, 0});
    steps(1);
    auto fired = [&] { return int(point("/A").oneTimeCheck) + int(point("/B").oneTimeCheck); };
    int first = 0;
    // Counts steps instead of calling standUntilTheBarFills, because the bar stays visible here
    // for the second point and that helper waits for it to hide.
    while (fired() == 0 && first < 700) {
        steps(1);
        ++first;
    }
    // Both points add a step's share to the one bar, so 500 steps become 250.
    EXPECT_NEAR(first, 250, 2);
    EXPECT_EQ(fired(), 1);
    // The other one goes on alone from the emptied bar, which stays up for it.
    int second = 0;
    while (fired() == 1 && second < 700) {
        steps(1);
        ++second;
        ASSERT_TRUE(on("/Radial") || fired() == 2);
    }
    // The first 250 steps give the second point no credit: it needs a full 500 from the emptied
    // bar.
    EXPECT_NEAR(second, 500, 2);
    EXPECT_FALSE(on("/Radial"));
}

// ---- physical contact ------------------------------------------------------------

TEST_F(DestinationPointTest, ContactTimerPassesSixOnTheNinetyFirstStepAndActsOnTheNext) {
    for (const char* tag : {"stone", "roller"}) {
        SCOPED_TRACE(tag);
        GC::restoreProgramStart();
        startHub(site("Rock", tag, 0, R"("nextDestination": "/Next")") +
                 R"(, {"name": "Next", "active": false})");
        // A hand-made contact with only the game object filled in, so the number of contact steps
        // is exact.
        Collision touch;
        touch.gameObject = &obj("/Player");
        DestinationPoint& p = point("/Rock");
        // 90 equal additions stay under 6 and 91 reach it, so one contact adds between 6 / 91 =
        // 0.0659 and 6 / 90 = 0.0667.
        for (int i = 1; i <= 90; ++i) p.onCollisionStay(touch);
        EXPECT_LT(p.countdown, 6.0f);
        p.onCollisionStay(touch);  // 91st
        EXPECT_GE(p.countdown, 6.0f);
        // Reaching the limit only arms the point; the removal waits for the next contact.
        EXPECT_TRUE(exists("/Rock"));
        EXPECT_FALSE(on("/Next"));
        const float reached = p.countdown;
        // Contact by anything else counts nothing.
        Collision other;
        other.gameObject = &obj("/Stars");
        p.onCollisionStay(other);
        engine->frame(0.0);
        EXPECT_TRUE(exists("/Rock"));
        point("/Rock").onCollisionStay(touch);  // 92nd
        // The timer stops once it has passed 6; the 92nd contact acts and adds nothing.
        EXPECT_EQ(point("/Rock").countdown, reached);
        // Both tags remove the rock, but roller switches on its next destination and stone marks
        // itself as fired.
        EXPECT_EQ(on("/Next"), std::string(tag) == "roller");
        EXPECT_EQ(point("/Rock").oneTimeCheck, std::string(tag) == "stone");
        engine->frame(0.0);
        EXPECT_FALSE(exists("/Rock"));
    }
}

TEST_F(DestinationPointTest, SandGoesOncePerRunOfTheProgram) {
    startHub(site("Sand1", "sand", 0) + site("Sand2", "sand", 5));
    Collision touch;
    touch.gameObject = &obj("/Player");
    point("/Sand1").onCollisionEnter(touch);
    engine->frame(0.0);
    EXPECT_FALSE(exists("/Sand1"));
    EXPECT_TRUE(GC::snowCheck);
    // The second heap stays although its own point has not fired, because the flag is shared by
    // the whole program.
    point("/Sand2").onCollisionEnter(touch);
    engine->frame(0.0);
    EXPECT_TRUE(exists("/Sand2"));
    // A new gameplay scene keeps the flag: the sand stays. Its hero is a new object.
    startHub(site("Sand1", "sand", 0));
    touch.gameObject = &obj("/Player");
    point("/Sand1").onCollisionEnter(touch);
    engine->frame(0.0);
    EXPECT_TRUE(exists("/Sand1"));
}

// A solid sand heap that the hero's body lands on goes at the first touch.
TEST_F(DestinationPointTest, SandReactsToARealTouch) {
    startHub(R"(, {"name": "Sand", "tag": "sand", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "size": [4, 1, 4]}, {"type": "DestinationPoint"}]},
      {"name": "Body", "tag": "Player", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.4}]})");
    // The ball's underside starts at 1.6 m and the heap's top is at 0.5 m; under normal gravity
    // that fall takes about half a second, well within the 2 s.
    seconds(2.0);
    EXPECT_FALSE(exists("/Sand"));
    EXPECT_TRUE(GC::snowCheck);
}

// ---- the arrows ------------------------------------------------------------------

TEST_F(DestinationPointTest, ThePointWokenLastLeadsEveryArrow) {
    startHub(site("First", "dest", 0) + site("Later", "dest", 5, "", false) +
             site("Hero", "Player", 9, "", false) + site("Pond", "Water", 12, "", false) +
             site("Money", "cash", 15, "", false));
    auto target = [&](const char* arrow) {
        return obj(arrow).getComponent<MyLookAt>()->target.get();
    };
    // The other sites load inactive and have not woken, so First is the latest so far.
    EXPECT_EQ(target("/Arrow"), &obj("/First"));
    EXPECT_EQ(target("/Arrow2"), &obj("/First"));
    obj("/Later").setActive(true);
    EXPECT_EQ(target("/Arrow"), &obj("/Later"));
    EXPECT_EQ(target("/Arrow2"), &obj("/Later"));
    // Tags that are no destination: waking them must not take the arrows from Later.
    obj("/Hero").setActive(true);
    obj("/Pond").setActive(true);
    // Cash a walker dropped is no place the level sends him: picked up and
    // gone, it would leave the arrows pointing at nothing.
    obj("/Money").setActive(true);
    EXPECT_EQ(target("/Arrow"), &obj("/Later"));
    EXPECT_EQ(target("/Arrow2"), &obj("/Later"));
    EXPECT_EQ(point("/Pond").gpm.get(), &gpm());
}

TEST_F(DestinationPointTest, MissingSceneReferencesAreErrorLinesNamingTheField) {
    // The site is given no nextDestination, and the entry has to report it and go on instead of
    // stopping.
    startHub(site("Garage", "cooldown", 0));
    enter("/Garage");
    std::string e = errors();
    EXPECT_NE(e.find("DestinationPoint.nextDestination"), std::string::npos) << e;
    EXPECT_TRUE(on("/Garage"));
    // No hub in the scene at all.
    loadScene(
        R"({"objects": [{"name": "Lost", "tag": "dest", "components": [{"type": "DestinationPoint"}]}]})");
    // Reads the errors anew; here the missing manager is reported once the scene has loaded,
    // without anyone entering.
    e = errors();
    EXPECT_NE(e.find("DestinationPoint.gpm"), std::string::npos) << e;
}

}  // namespace
}  // namespace ct::test
