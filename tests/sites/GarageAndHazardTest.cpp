/*
 * Drives the garage, hazard and chain sites in the small hub scene by teleporting the hero into
 * triggers and stepping game time. Each test adds its site as a JSON fragment to the hub, moves
 * the hero or waits, then reads object flags, materials, the ring fill and the run-wide globals.
 * Checks sit just before and just after an expected moment, so the order and length of the waits
 * matter. The table tests reset the globals for each case, because all cases share one engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/MeshMaterials.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "sites/CoolDown.h"
#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// The hero's starting place in the hub scene, far beyond the garage trigger, which ends at z = -2.
const glm::vec3 kOutside{0, 0, -50};

// A garage bay at the origin: a 4 m trigger, a door with its controller and
// the door camera (hidden).
const char* kGarage = R"(, {"name": "Garage", "tag": "cooldown", "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4], "center": [0, 1.5, 0]},
    {"type": "CoolDown", "gpm": "/Hub", "doorAnim": "/Garage/Door", "doorCam": "/Garage/Cam"}],
  "children": [{"name": "Door", "components": [{"type": "Animator"}]}, {"name": "Cam", "active": false}]})";

// A hazard or finish line at (x, 0, 0) with its two looks.
std::string hazard(const std::string& name, const std::string& tag, float x,
                   bool animated = false) {
    // The fragment starts with a comma because it is appended to the hub's object list. Name and
    // tag go in unescaped, so they must not hold quotes or backslashes.
    return R"(, {"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) +
           R"(, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
    {"type": "MeshMaterials", "materials": [{"name": "plain", "color": [0, 0, 1, 1]}]},
    {"type": "Animator", "speed": 1.5},
    {"type": "Obstacles", "gpm": "/Hub", "isAnimator": )" +
           (animated ? "true" : "false") +
           R"(, "materialToRender": {"name": "warning", "color": [1, 0, 0, 1]}}]})";
}

class GarageAndHazardTest : public HubFixture {
protected:
    // A teleport, so follow it with at least one step before checking what a trigger did.
    void heroAt(const glm::vec3& p) { obj("/Player").transform().setPosition(p); }
    // Reads the parameter the garage sets on the door's animator, not the pose of the door.
    bool doorClosed() { return obj("/Garage/Door").getComponent<Animator>()->getBool("closeDoor"); }
    CoolDown& garage() { return *obj("/Garage").getComponent<CoolDown>(); }
    std::string look(const std::string& path) {
        return obj(path).getComponent<MeshMaterials>()->material().name;
    }
    Rigidbody& heroBody() { return *obj("/Player").getComponent<Rigidbody>(); }
    // Two stars lit and a police car with its officer under the police parent.
    void wanted() {
        // Five dead civilians give two stars and, as the garage test asserts, a policeCarMax of 2.
        GC::civilianDeadCount = 5;
        gpm().handleStars();
        GameObject& police = obj("/Police");
        engine->createObject("PoliceCar", &police);
        engine->createObject("Officer", &police);
        steps(1);
    }
};

// The countdown takes 10 s inside the trigger, the stars go 1.2 s after it and the door opens 2 s
// later. Each wait below stops a little short of or past one of these moments.
TEST_F(GarageAndHazardTest, GarageClosesCountsDownClearsTheStarsAndOpens) {
    startHub(kGarage);
    wanted();
    ASSERT_EQ(GC::policeCarMax, 2);
    heroAt({0, 0, 0});
    steps(2);
    EXPECT_TRUE(doorClosed());
    EXPECT_TRUE(on("/Garage/Cam"));
    EXPECT_TRUE(on("/Radial"));

    // Half the countdown, out and back in: the ring keeps its fill.
    seconds(5);
    // Five of the ten seconds are used up, so the fill should stay near 0.5 while the hero is
    // away.
    heroAt(kOutside);
    steps(5);
    const float half = fill();
    EXPECT_NEAR(half, 0.5f, 0.02f);
    EXPECT_TRUE(doorClosed());
    EXPECT_TRUE(on("/Radial"));
    heroAt({0, 0, 0});
    // 5 s + 4.9 s = 9.9 s inside, just short of the end; the next 0.2 s crosses it.
    seconds(4.9);
    EXPECT_EQ(GC::policeCarMax, 2);
    seconds(0.2);
    EXPECT_FALSE(on("/Radial"));
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_TRUE(garage().oneTimeCheck);

    // 1.2 s later the wanted level goes, 2 s after that the door opens.
    seconds(1.1);
    EXPECT_TRUE(on("/Stars/S1"));
    seconds(0.2);
    EXPECT_FALSE(on("/Stars/S1"));
    EXPECT_FALSE(on("/Stars/S2"));
    EXPECT_EQ(GC::policeCarMax, 0);
    EXPECT_EQ(GC::swatCarMax, 0);
    steps(1);
    EXPECT_TRUE(obj("/Police").children().empty());
    EXPECT_TRUE(doorClosed());
    // About 3.3 s after the countdown ended, just past the 1.2 s + 2 s at which the door opens.
    seconds(2.0);
    EXPECT_FALSE(doorClosed());
    EXPECT_FALSE(on("/Garage/Cam"));

    // Spent: a second visit neither closes the door nor clears new stars.
    heroAt(kOutside);
    steps(2);
    gpm().isSet = false;
    GC::civilianDeadCount = 8;
    gpm().handleStars();
    heroAt({0, 0, 0});
    // Long enough to catch a repeat: a second run would clear the stars after 11.2 s and open the
    // door only after 13.2 s, so at 12 s both checks below would fail.
    seconds(12);
    EXPECT_FALSE(doorClosed());
    EXPECT_TRUE(on("/Stars/S3"));
    EXPECT_EQ(GC::policeCarMax, 2);
    EXPECT_EQ(errors(), "");
}

// The walker stands inside the trigger from the start, while the hero stays at his distant
// starting place.
TEST_F(GarageAndHazardTest, OnlyThePlayerStartsTheGarage) {
    startHub(std::string(kGarage) +
             R"(, {"name": "Walker", "tag": "Human", "position": [0, 0, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider"}]})");
    seconds(3);
    EXPECT_FALSE(doorClosed());
    EXPECT_FALSE(on("/Garage/Cam"));
    EXPECT_EQ(fill(), 0.0f);
}

TEST_F(GarageAndHazardTest, HazardFreezesBlinksAndFailsFinishLineCompletes) {
    struct Case {
        const char* tag;
        bool animated;
        bool fails, completes;
    } cases[] = {
        {"obstacle", false, true, false},
        {"obstacle", true, true, false},
        {"End", false, false, true},
        {"Untagged", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.animated ? " animated" : ""));
        // A failed or completed level would otherwise carry over into the next case through the
        // globals.
        GC::restoreProgramStart();
        GC::activeLevel = 2;
        startHub(hazard("Hazard", c.tag, 10, c.animated));
        // The hub's hero starts kinematic, which would hide the freeze, so he is made dynamic
        // first. Without gravity he stays in the trigger, as the scene has no floor.
        heroBody().setKinematic(false);
        heroBody().setUseGravity(false);
        heroAt({10, 0, 0});
        steps(1);
        const bool acts = c.fails || c.completes;
        EXPECT_EQ(heroBody().isKinematic(), acts);
        EXPECT_EQ(on("/MainCanvas"), !c.completes);
        EXPECT_FLOAT_EQ(obj("/Hazard").getComponent<Animator>()->speed, c.animated ? 0.0f : 1.5f);
        // The warning look for half a second, the own one for the next half.
        const bool blinks = c.fails;
        // The looks are sampled in the middle of the half seconds: 0.25 s falls in the first
        // warning, 0.75 s in the plain look and 1.25 s in the second warning.
        seconds(0.25);
        EXPECT_EQ(look("/Hazard"), blinks ? "warning" : "plain");
        seconds(0.5);
        EXPECT_EQ(look("/Hazard"), "plain");
        seconds(0.5);
        EXPECT_EQ(look("/Hazard"), blinks ? "warning" : "plain");
        // This brings the time since contact to about 2.85 s; the 0.3 s below passes the 3 s mark
        // at which a panel appears.
        seconds(1.6);
        EXPECT_FALSE(on("/FailPanel"));
        EXPECT_FALSE(on("/CompletePanel"));
        seconds(0.3);
        EXPECT_EQ(on("/FailPanel"), c.fails);
        EXPECT_EQ(on("/CompletePanel"), c.completes);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(GarageAndHazardTest, ABrokenChainFailsTheLevelWhateverTheForce) {
    struct Case {
        float breakForce;
        bool fails;
    } cases[] = {{1.0f, true}, {50.0f, true}, {1e6f, false}};
    // The 10 kg chain weighs about 98 N at 9.81 m/s², more than the limits of 1 and 50 but far
    // below 1e6, so only the last joint holds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakForce);
        GC::restoreProgramStart();
        startHub(R"(, {"name": "Chain", "position": [30, 10, 0], "components": [
            {"type": "Rigidbody", "mass": 10}, {"type": "SphereCollider", "radius": 0.3},
            {"type": "FixedJoint", "breakForce": )" +
                 std::to_string(c.breakForce) + R"(}, {"type": "ChainBreak"}]})");
        seconds(1);
        EXPECT_EQ(GC::isLevelFail, c.fails);
        EXPECT_EQ(on("/FailPanel"), c.fails);
    }
}

}  // namespace
}  // namespace ct::test
