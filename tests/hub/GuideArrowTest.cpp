#include <gtest/gtest.h>

#include <cmath>

#include "cameras/MyLookAt.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/CompassArrow.h"
#include "platform/ui/KeyShortcuts.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

class GuideArrowTest : public test::GamePlaySceneFixture {};

// Level 1 switches the arrow over the hero off at the phone call and keeps it
// off; the HUD's guide still leads to Roode's, then to the car to steal.
TEST_F(GuideArrowTest, AfterTheCallTheGuideLeadsOnThoughTheArrowOverTheHeroIsOff) {
    start(1);
    GamePlayManager& hub = *engine->findObjectOfType<GamePlayManager>();
    GameObject& overHero = *hub.arrow.at(0);
    GameObject& guide = *engine->scene()->find("/HUD/MainCanvas/GuideArrow");
    const CompassArrow& compass = *guide.getComponent<CompassArrow>();
    const Camera* cam = hub.mainCam->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    // The guide's heading: where `site` lies from the hero, seen from the view.
    auto expectLeadsTo = [&](GameObject& site) {
        SCOPED_TRACE(site.path());
        ASSERT_TRUE(site.activeInHierarchy());
        ASSERT_FALSE(overHero.activeSelf());
        ASSERT_TRUE(compass.enabled());
        const glm::vec3 way = site.transform().position() - hub.player->transform().position();
        const glm::vec3 view = cam->transform().forward();
        const float want = math::deltaAngle(std::atan2(view.x, view.z) * math::kRad2Deg,
                                            std::atan2(way.x, way.z) * math::kRad2Deg);
        EXPECT_NEAR(math::deltaAngle(want, compass.heading), 0.0f, 3.0f);
    };
    // Enter on every box as a player would, until the level reaches `step`.
    auto readOnTo = [&](int step) {
        for (int i = 0; i < 40 && hub.objectiveCount < step; ++i) {
            KeyShortcuts::press("return");
            engine->runSeconds(0.3);
        }
        ASSERT_EQ(hub.objectiveCount, step) << errors();
    };
    hub.objectiveCount = 16;
    hub.gameControl();  // out of the cutscene, into the street
    engine->runSeconds(4.0);
    readOnTo(20);  // the booth's objective confirmed
    hub.player->transform().setPosition(
        engine->scene()->find("/Mission/Level1Phone")->transform().position());
    engine->runSeconds(0.3);
    readOnTo(28);  // the call, then Roode's objective confirmed
    // Walked off somewhere else since the call: the guide measures from him.
    hub.player->transform().setPosition(hub.player->transform().position() + glm::vec3(30, 0, -20));
    engine->runSeconds(2.0);  // the HUD is back a moment after the box
    GameObject& roodes = *engine->scene()->find("/Mission/VinniePoint");
    expectLeadsTo(roodes);
    hub.player->transform().setPosition(roodes.transform().position());
    engine->runSeconds(0.3);
    readOnTo(41);  // the talk, then the car's objective confirmed
    EXPECT_FALSE(roodes.activeSelf());
    engine->runSeconds(2.0);
    // One of the parked cars at the mall.
    GameObject* car = overHero.getComponent<MyLookAt>()->target.get();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->parent(), engine->scene()->find("/Mission/Level1Car"));
    expectLeadsTo(*car);
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
