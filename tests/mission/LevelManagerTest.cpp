/*
 * Checks how a chosen level is set up in the gameplay scene: which level root, camera and boxes
 * are on, where the hero stands, and what a bad level number leads to. The fixture's start() loads
 * a level from the choice held in GameConstants, and the tests then read the scene through the
 * hub, the dialog boxes and the level manager. That choice is static and outlives a scene, so the
 * tests that start several levels in one body restore it before each start. The test-mode cases
 * build a tiny scene from JSON instead, to control the moment the component wakes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mission/GamePlayFixture.h"
#include "platform/core/Camera.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/ScreenFade.h"

namespace ct {
namespace {

using GC = GameConstants;

class LevelManagerTest : public test::GamePlayFixture {
protected:
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. The dot is the cosine of half the angle between the two, so 0.9999 lets through a
    // difference of about 1.6 degrees.
    bool near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }
};

TEST_F(LevelManagerTest, LevelsTwoToTenShowTheirFirstObjectiveAtTheirStart) {
    const std::pair<int, const char*> cases[] = {
        {2, "Goto Roode's Place For Next Mission"},
        {3, "Goto Roode's Place For Next Mission"},
        {4, "Goto Roode's Place For Next Mission"},
        {5, "Goto Uncle Ronnie's Place For Next Mission"},
        {6, "Goto Uncle Ronnie's Place For Next Mission"},
        {7, "Goto Boss Alphonse Place For Next Mission Its the A in the MiniMap"},
        {8, "Goto Boss Alphonse Place For Next Mission"},
        {9, "Goto Boss Alphonse Place For Next Mission"},
        {10,
         "Free Roam: Empty Both Trash Cans with the Garbage Truck, or Run the Obstacle Course in "
         "the Park, to Finish. The Goat in the Park Is Yours to Ride"},
    };
    for (auto [level, text] : cases) {
        SCOPED_TRACE(level);
        GC::restoreProgramStart();
        start(level);
        EXPECT_TRUE(on(kObjBox));
        EXPECT_EQ(dialog().objText->text, text);
        EXPECT_FALSE(on(kMainCanvas));
        EXPECT_FALSE(on(kMinimap));
        EXPECT_TRUE(on("/MainCamera"));
        // Looks at all ten level roots, not just the chosen one, so a root left on beside the
        // right one fails too.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(onSelf("/Levels/Level" + std::to_string(n)), n == level) << n;
        GameObject& point = obj("/StartingPoints/Start" + std::to_string(level));
        EXPECT_EQ(gpm().player->transform().position(), point.transform().position());
        EXPECT_TRUE(near(gpm().player->transform().rotation(), point.transform().rotation()));
        EXPECT_EQ(gpm().objectiveCount, 1);
    }
}

// Where each level hands the hero to the player, the on-foot camera looks over
// the street from outside: no wall right beside it at the edges of its view,
// as there is when it stands inside a building looking out through a door.
TEST_F(LevelManagerTest, EachLevelStartsWithTheCameraOutOnTheStreet) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        GC::restoreProgramStart();
        start(level);
        // Level 1 would otherwise still show the cutscene camera. The count has to be 18 before
        // loadLevel1 runs, and the comma keeps that order inside the one if.
        if (level == 1) gpm().objectiveCount = 18, lm().loadLevel1();  // the cutscene over
        engine->runFrames(2);
        ASSERT_TRUE(on("/MainCamera"));
        Camera& cam = *obj("/MainCamera").getComponent<Camera>();
        const Transform& t = cam.transform();
        // Half the view's width at a distance of one unit: the tangent of half the vertical angle,
        // widened by the aspect. With 60 degrees at 16:9 that is 0.577 * 1.778 = 1.026, so the
        // edge rays lean about 46 degrees to either side.
        const float side = std::tan(glm::radians(cam.fieldOfView * 0.5f)) * cam.aspect;
        for (float s : {-side, side}) {
            const glm::vec3 edge = glm::normalize(t.rotation() * glm::vec3(s, 0, 1));
            RaycastHit hit;
            // Walls only: a passing car's volume is no wall.
            EXPECT_FALSE(Physics::raycast(t.position(), edge, hit, 2.5f, Physics::kAllLayers,
                                          QueryTriggers::Ignore))
                << (s < 0 ? "left" : "right") << " edge meets " << hit.gameObject->name() << " at "
                << hit.distance << " m";
        }
    }
}

TEST_F(LevelManagerTest, LevelOneOpensOnTheCutsceneDialogue) {
    start(1);
    const glm::vec3 placed(114, 0, 108.5f);  // where the scene puts him: off the road
    EXPECT_TRUE(on("/Levels/Level1/CutScene/CSCam"));
    EXPECT_FALSE(on("/MainCamera"));
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_FALSE(on(kMinimap));
    EXPECT_TRUE(on(kDialogBox));
    EXPECT_TRUE(dialog().dialogText->text.starts_with("Boss: "));
    // The count starts at 1, so 2 means the script's first step has already run as part of the
    // start; that step put up the dialogue.
    EXPECT_EQ(gpm().objectiveCount, 2);
    EXPECT_EQ(gpm().player->transform().position(), placed) << "the hero is not moved yet";
}

TEST_F(LevelManagerTest, ConfirmingTheFreeRoamObjectiveHandsTheCityBack) {
    start(10);
    ASSERT_TRUE(on(kObjBox));
    press(kObjOk);
    EXPECT_FALSE(on(kObjBox));
    // The HUD's return is checked only after a hundred fixed steps, not straight after the press,
    // which leaves room for a delayed hand-over.
    for (int i = 0; i < 100; ++i) engine->frame(Engine::kFixedStep);
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_TRUE(on(kMinimap));
    EXPECT_TRUE(on("/MainCamera"));
    // No story follows: another call changes nothing.
    gpm().gameControl();
    EXPECT_FALSE(on(kObjBox));
    EXPECT_FALSE(on(kDialogBox));
    EXPECT_EQ(errors(), "");
}

TEST_F(LevelManagerTest, TestModeOverridesTheMenusChoice) {
    // Both values differ from the component's 5 and 2 below, so the checks cannot pass on a choice
    // that was simply left alone.
    GC::activeLevel = 2;
    GC::activeCharacter = 3;
    // The object is saved inactive, so the component does not wake during the load but at the
    // setActive call, and the result can be read right after it.
    loadScene(R"({"name": "T", "objects": [{"name": "L"},
        {"name": "LM", "active": false, "components": [
            {"type": "LevelManager", "testMode": true, "level": 5, "character": 2,
             "levels": ["/L", "/L", "/L", "/L", "/L"]}]}]})");
    obj("/LM").setActive(true);  // wakes now, before any scene-start handler
    EXPECT_EQ(GC::activeLevel, 5);
    EXPECT_EQ(GC::activeCharacter, 2);
}

TEST_F(LevelManagerTest, TestModeRefusesALevelTheGameHasNot) {
    // The largest 32-bit int is also a number that cannot be raised by one without overflow. The
    // earlier choice of 2 has to survive the refusal.
    GC::activeLevel = 2;
    loadScene(R"({"name": "T", "objects": [
        {"name": "LM", "active": false, "components": [
            {"type": "LevelManager", "testMode": true, "level": 2147483647, "character": 2}]}]})");
    obj("/LM").setActive(true);
    EXPECT_EQ(GC::activeLevel, 2);
    EXPECT_NE(errors().find("LevelManager.level 2147483647 is not a level"), std::string::npos)
        << errors();
}

TEST_F(LevelManagerTest, SceneControls) {
    start(2);
    lm().changeControls();
    auto* cam = gpm().mainCam->getComponent<ThirdPersonCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->distance, 8.1f);
    EXPECT_FLOAT_EQ(cam->height, 5.5f);
    lm().fade();
    EXPECT_FLOAT_EQ(ScreenFade::get().target(), GamePlayManager::kPlayFade);
    // The fade is taken back about two seconds after it began; the extra 0.05 s steps just past
    // that moment.
    engine->runSeconds(2.05);
    EXPECT_FLOAT_EQ(ScreenFade::get().target(), 0.0f);
}

TEST_F(LevelManagerTest, TooFewLevelsIsAnErrorLineNotACrash) {
    start(2);
    // Three entries are left, which the message counts from one as levels 1 to 3, while level 7 is
    // asked for. The call goes through guard so that the failure ends up as a line in errors().
    lm().levels.resize(3);
    GC::activeLevel = 7;
    engine->guard(&lm(), "loadLevel", [&] { lm().loadLevel(); });
    EXPECT_NE(errors().find("level 7 is not in this scene (levels 1 to 3)"), std::string::npos)
        << errors();
}

}  // namespace
}  // namespace ct
