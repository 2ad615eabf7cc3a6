#include <gtest/gtest.h>

#include <cmath>

#include "cameras/MyLookAt.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CompassArrow.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/Text.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

float yawOf(const glm::vec3& dir) { return std::atan2(dir.x, dir.z) * math::kRad2Deg; }

// A solid upright surface within `range` of `hero`'s chest along `yaw`.
bool wallFrom(const GameObject& hero, float yaw, float range, RaycastHit& wall) {
    const glm::vec3 dir = math::angleAxis(yaw, {0, 1, 0}) * glm::vec3(0, 0, 1);
    const ColliderFilter his = [&hero](const Collider& c) {
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            if (o == &hero) return true;
        return false;
    };
    return Physics::raycast(hero.transform().position() + glm::vec3(0, 1, 0), dir, wall, range, his,
                            Physics::kAllLayers, QueryTriggers::Ignore) &&
           std::abs(wall.normal.y) < 0.1f;
}

// The on-foot camera of the real scene, with a player at the keys on the
// streets of level 2 once its objective box is confirmed.
class ChaseCameraTest : public test::GamePlaySceneFixture {
protected:
    void SetUp() override {
        GamePlaySceneFixture::SetUp();
        engine->prefs().setInt(GameConstants::tutorial, 1);
        start(2);
        ASSERT_TRUE(KeyShortcuts::press("return"));
        engine->runSeconds(2.0);
        hero = hub().player.get();
        ASSERT_NE(hero, nullptr);
        cam = &*hub().mainCam;
        chase = cam->getComponent<ThirdPersonCamera>();
        ASSERT_NE(chase, nullptr);
    }
    void TearDown() override {
        Input::get().releaseAxis("Horizontal");
        Input::get().releaseAxis("Vertical");
        GamePlaySceneFixture::TearDown();
    }
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    float viewYaw() const { return yawOf(cam->transform().forward()); }
    // The hero where he stands now, facing `yaw`, with the camera behind him.
    void face(float yaw) {
        hero->transform().setRotation(math::angleAxis(yaw, {0, 1, 0}));
        chase->snapBehind();
        engine->runFrames(2);
    }
    void walk(float h, float v, double seconds) {
        Input::get().holdAxis("Horizontal", h);
        Input::get().holdAxis("Vertical", v);
        engine->runSeconds(seconds);
        Input::get().holdAxis("Horizontal", 0);
        Input::get().holdAxis("Vertical", 0);
        engine->frame();
    }

    GameObject* hero = nullptr;
    GameObject* cam = nullptr;
    ThirdPersonCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, OnlyLookInputTurnsTheViewWhereverTheStickWalksHim) {
    struct Case {
        const char* what;
        float h, v, seconds;
        float heroTurn;  // where he faces after it, from the view's yaw
    };
    for (Case c : {Case{"W along the street", 0, 1, 6, 0}, Case{"S turns him round", 0, -1, 2, 180},
                   Case{"D walks him right", 1, 0, 2, 90}, Case{"A walks him left", -1, 0, 2, -90},
                   Case{"W and A together", -1, 1, 4, -45}}) {
        SCOPED_TRACE(c.what);
        face(180.0f);  // down the open street level 2 starts on
        const float yaw = viewYaw();
        const glm::vec3 from = hero->transform().position();
        walk(c.h, c.v, c.seconds);
        EXPECT_NEAR(math::deltaAngle(yaw, viewYaw()), 0.0f, 0.5f);
        EXPECT_GT(glm::distance(from, hero->transform().position()), 1.5f * c.seconds);
        EXPECT_NEAR(math::deltaAngle(yaw + c.heroTurn, yawOf(hero->transform().forward())), 0.0f,
                    10.0f);
    }
}

TEST_F(ChaseCameraTest, TheMouseTurnsTheViewWithoutAButtonOnlyWhileTheGameHasIt) {
    face(180.0f);
    Input& in = Input::get();
    // The HUD is up and the game runs: the camera asks the window for the mouse.
    engine->frame();
    EXPECT_TRUE(in.pointerLockRequested());
    const float yaw = viewYaw();
    in.holdAxis("Mouse X", 10.0f);
    engine->frame();
    EXPECT_NEAR(math::deltaAngle(yaw, viewYaw()), 0.0f, 1e-3) << "a free cursor turns nothing";
    in.setPointerLocked(true);
    engine->frame();
    in.holdAxis("Mouse X", 0.0f);
    engine->frame();
    EXPECT_NEAR(math::deltaAngle(yaw, viewYaw()), 10.0f * chase->sensitivity, 0.5f);
    // Paused, it gives the mouse back for the panel's buttons.
    ASSERT_TRUE(KeyShortcuts::press("escape"));
    engine->frame();
    EXPECT_FALSE(in.pointerLockRequested());
    in.setPointerLocked(false);
}

TEST_F(ChaseCameraTest, AfterAWhileWithoutLookItSwingsRoundToTheWayHeSlidesAlongAWall) {
    // Walked straight on against a wall met at a slant, he slides along it:
    // the view comes round to the street he now goes down.
    face(180.0f);
    const glm::vec3 at = hero->transform().position();
    RaycastHit wall;
    bool found = false;
    for (float yaw = 0; yaw < 360 && !found; yaw += 15)
        found = wallFrom(*hero, yaw, 25.0f, wall) && wall.distance > 4.0f;
    ASSERT_TRUE(found) << "no wall near the level's start";
    const glm::vec3 n = glm::normalize(glm::vec3(wall.normal.x, 0, wall.normal.z));
    const glm::vec3 along(-n.z, 0, n.x);
    // 30 degrees off the wall, towards it.
    const glm::vec3 in = glm::normalize(-n * 0.5f + along * 0.866f);
    hero->transform().setPosition(wall.point + n * 1.0f - glm::vec3(0, wall.point.y - at.y, 0));
    face(yawOf(in));
    walk(0, 1, 8);
    EXPECT_NEAR(math::deltaAngle(yawOf(along), viewYaw()), 0.0f, 12.0f);
}

// Nothing of the world nor of the hero is between the lens and the eye: the
// camera keeps out of solid colliders and well away from his body, and his
// head stays in the picture.
void expectClearView(const GameObject& hero, const GameObject& cam) {
    const glm::vec3 head = cam.getComponent<Camera>()->worldToViewport(hero.transform().position() +
                                                                       glm::vec3(0, 1.7f, 0));
    EXPECT_GT(head.z, 0.0f) << "his head is behind the camera";
    EXPECT_TRUE(head.x > 0 && head.x < 1 && head.y > 0 && head.y < 1)
        << "his head is off the picture at " << head.x << "," << head.y;
    const glm::vec3 p = cam.transform().position();
    for (Collider* c : Physics::overlapSphere(p, 0.12f))
        EXPECT_TRUE(c->isTrigger()) << "camera inside " << c->gameObject().name();
    const glm::vec3 feet = hero.transform().position();
    const glm::vec2 off(p.x - feet.x, p.z - feet.z);
    if (p.y < feet.y + 2.0f) {
        EXPECT_GT(glm::length(off), 0.8f)
            << "camera inside the hero " << p.x << " " << p.y << " " << p.z << " feet " << feet.x
            << " " << feet.y << " " << feet.z;
    }
}

TEST_F(ChaseCameraTest, BackedAgainstAWallTheCameraStaysOutOfTheWallAndOfHim) {
    const glm::vec3 at = hero->transform().position();
    int walls = 0;
    // Each wall found round the level's start: close behind him, near, a little way off.
    for (float yaw = 0; yaw < 360; yaw += 45) {
        RaycastHit wall;
        if (!wallFrom(*hero, yaw, 40.0f, wall)) continue;
        SCOPED_TRACE(wall.collider->gameObject().name());
        ++walls;
        const glm::vec3 n = glm::normalize(glm::vec3(wall.normal.x, 0, wall.normal.z));
        for (float gap : {0.4f, 1.0f, 2.5f}) {
            SCOPED_TRACE(gap);
            hero->transform().setPosition(glm::vec3(wall.point.x, at.y, wall.point.z) + n * gap);
            face(yawOf(n));  // his back to the wall
            expectClearView(*hero, *cam);
            // Looked at sideways along the wall, still not in it.
            Input::get().holdAxis("Look X", 1.0f);
            engine->runSeconds(0.3);
            Input::get().holdAxis("Look X", 0.0f);
            engine->frame();
            expectClearView(*hero, *cam);
        }
        hero->transform().setPosition(at);
    }
    EXPECT_GE(walls, 2);
}

TEST_F(ChaseCameraTest, TheGuideArrowShowsTheWayOnTheGroundToItsTargetHoweverTheViewTurns) {
    GameObject& pointer = *engine->scene()->find("/HUD/MainCanvas/GuideArrow");
    const CompassArrow& compass = *pointer.getComponent<CompassArrow>();
    GameObject& arrow = *hub().arrow.at(0);
    GameObject* target = arrow.getComponent<MyLookAt>()->target.get();
    ASSERT_NE(target, nullptr) << "level 2 points the arrow at Roode's place";
    for (float yaw : {0.0f, 75.0f, 160.0f, 250.0f, 330.0f}) {
        SCOPED_TRACE(yaw);
        face(yaw);
        ASSERT_TRUE(compass.enabled());
        // Where the target lies from the hero, in the view's own ground axes.
        glm::vec3 f = cam->transform().forward();
        f = glm::normalize(glm::vec3(f.x, 0, f.z));
        const glm::vec3 way = target->transform().position() - hero->transform().position();
        const float right = glm::dot(way, glm::vec3(f.z, 0, -f.x)), ahead = glm::dot(way, f);
        EXPECT_NEAR(math::deltaAngle(std::atan2(right, ahead) * math::kRad2Deg, compass.heading),
                    0.0f, 2.0f);
        // Its tip is drawn on that side of the screen.
        const glm::vec2 tip = compass.outline()[0];
        const float len = glm::length(glm::vec2(right, ahead));
        if (std::abs(right) > 0.2f * len) {
            EXPECT_EQ(tip.x > 0, right > 0);
        }
        if (std::abs(ahead) > 0.2f * len) {
            EXPECT_EQ(tip.y > 0, ahead > 0);
        }
        const std::string metres =
            std::to_string(static_cast<int>(std::lround(glm::length(glm::vec2(way.x, way.z))))) +
            " m";
        EXPECT_EQ(engine->scene()
                      ->find("/HUD/MainCanvas/GuideArrow/Distance")
                      ->getComponent<Text>()
                      ->text,
                  metres);
    }
    // The arrow over the hero switched off leaves the guide up; the site
    // switched off (reached, or no longer asked for) takes it away.
    arrow.setActive(false);
    engine->frame();
    EXPECT_TRUE(compass.enabled());
    target->setActive(false);
    engine->frame();
    EXPECT_FALSE(compass.enabled());
    EXPECT_FALSE(engine->scene()->find("/HUD/MainCanvas/GuideArrow/Distance")->activeSelf());
}

}  // namespace
}  // namespace ct
