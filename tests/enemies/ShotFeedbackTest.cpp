#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "enemies/FightFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LineRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/Slider.h"

namespace ct {
namespace {

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Level 4 in the real scene, at the job, with the arsenal handed out and the
// hero unhurt by what comes back: what a player sees of his shots.
class ShotFeedbackTest : public test::FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        start(4);
        reachTheJob(obj("/Levels/Level4/Level4Obj"));
        closeBoxesTillPlay();
        hub().player->getComponent<HealthController>()->immortal = true;
        // Only Thug1 stays where the shots go.
        for (const char* other : {"Client", "Thug2"}) {
            GameObject& o = obj(std::string("/Levels/Level4/Level4Obj/") + other);
            o.transform().setPosition(o.transform().position() + glm::vec3(60, 0, 0));
        }
        engine->runSeconds(2.1);
    }
    ShooterManager& hands() { return *hub().player->getComponent<ShooterManager>(); }
    ShooterWeapon& gun() { return *hands().currentWeapon(); }
    // Picks slot 0-4 with R, as a player does.
    void take(int slot) {
        for (int i = 0; i < 6 && hub().heldSlot() != slot; ++i) KeyShortcuts::press("r");
        ASSERT_EQ(hub().heldSlot(), slot);
    }
    // Stands the hero `gap` metres from the man, facing `off` degrees past him.
    void faceUp(GameObject& man, float gap, float off) {
        GameObject& hero = *hub().player;
        const glm::vec3 at = man.transform().position();
        hero.transform().setPosition(at + glm::vec3(0, 0, gap));
        const float a = glm::radians(off);
        hero.transform().lookAt(hero.transform().position() +
                                glm::vec3(std::sin(a), 0.0f, -std::cos(a)));
    }
    GameObject& bar() { return obj("/FoeBar/Bar"); }
    // Holds Space down for `seconds`; the shots fired meanwhile.
    int holdSpace(double seconds) {
        const int before = gun().shotsFired();
        Input::get().keyDown("space");
        KeyShortcuts::press("space");
        engine->runSeconds(seconds);
        Input::get().keyUp("space");
        engine->frame();
        return gun().shotsFired() - before;
    }
};

TEST_F(ShotFeedbackTest, ASpacePressSeenAsTracerFlashAndSparkHurtsAndShowsOnTheFoe) {
    struct Case {
        const char* who;  // a level-4 man, or a template placed beside them
        int full, hurt;   // health, and what one SMG bullet leaves
    } cases[] = {{"/Levels/Level4/Level4Obj/Thug1", 66, 46}, {"Officer", 100, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        GameObject* man =
            c.who[0] == '/'
                ? &obj(c.who)
                : engine->instantiate(Prefab{c.who},
                                      hub().player->transform().position() + glm::vec3(20, 0, 0),
                                      glm::quat(1, 0, 0, 0));
        ASSERT_NE(man, nullptr);
        engine->frame();
        take(1);
        faceUp(*man, 6.0f, 10.0f);
        engine->frame();
        const int shots = gun().shotsFired();
        ASSERT_TRUE(KeyShortcuts::press("space"));
        ASSERT_EQ(gun().shotsFired(), shots + 1);
        auto health = [&] {
            if (auto* e = man->getComponent<EnemyAI>()) return e->currentHealth;
            return man->getComponent<EnemyAI2>()->currentHealth;
        };
        EXPECT_EQ(health(), c.hurt) << "aimed 10 degrees wide, the shot is given to him";
        // The shot as drawn: the line from the muzzle to him, the flash, the spark on him.
        const LineRenderer& line = *gun().tracer;
        ASSERT_TRUE(line.enabled());
        EXPECT_GT(line.startWidth, 0.05f) << "a hairline is not seen from the chase camera";
        EXPECT_LT(flatDistance(line.getPosition(1), man->transform().position()), 0.6f);
        EXPECT_TRUE(gun().flash->activeInHierarchy());
        EXPECT_TRUE(gun().shotSound->isPlaying());
        ASSERT_TRUE(gun().impact->activeInHierarchy());
        EXPECT_LT(flatDistance(gun().impact->transform().position(), man->transform().position()),
                  0.6f);
        // He reels, and his bar is up over his head with what is left.
        EXPECT_TRUE(man->getComponent<Animator>()->getBool("isImpact"));
        engine->frame();
        ASSERT_TRUE(bar().activeInHierarchy());
        EXPECT_NEAR(bar().getComponent<Slider>()->value, float(c.hurt) / float(c.full), 1e-4f);
        EXPECT_LT(flatDistance(bar().transform().position(), man->transform().position()), 0.01f);
        EXPECT_GT(bar().transform().position().y, man->transform().position().y + 1.9f);
        // All of it passes: the tracer in a blink, the reel soon, the bar once left alone.
        engine->runSeconds(0.2);
        EXPECT_FALSE(line.enabled());
        EXPECT_FALSE(gun().flash->activeInHierarchy());
        EXPECT_FALSE(gun().impact->activeInHierarchy());
        engine->runSeconds(0.6);
        EXPECT_FALSE(man->getComponent<Animator>()->getBool("isImpact"));
        engine->runSeconds(3.0);
        EXPECT_FALSE(bar().activeInHierarchy());
        man->transform().setPosition(man->transform().position() + glm::vec3(0, 0, -30));
    }
    EXPECT_EQ(errors(), "");
}

// The player aims with the mouse: the view turned onto a foe while the hero
// stands facing elsewhere sends the shot to that foe, before one the hero
// happens to face; with the view on nobody his facing still counts.
TEST_F(ShotFeedbackTest, AShotGoesToTheFoeTheViewIsTurnedTo) {
    GameObject& thug = obj("/Levels/Level4/Level4Obj/Thug1");
    GameObject& other = obj("/Levels/Level4/Level4Obj/Thug2");
    auto& view = *obj("/MainCamera").getComponent<ThirdPersonCamera>();
    auto health = [](GameObject& m) { return m.getComponent<EnemyAI2>()->currentHealth; };
    struct Case {
        float viewOff;    // degrees past Thug1 the view looks
        bool otherAhead;  // Thug2 stands on the line the hero faces
        bool thugHit, otherHit;
    } cases[] = {
        {0.0f, false, true, false},  // the view on him, the hero turned away
        {0.0f, true, true, false},   // the view's foe before the one he faces
        {90.0f, true, false, true},  // the view on nobody: the one he faces
    };
    take(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "view " << c.viewOff << ", other ahead " << c.otherAhead);
        faceUp(thug, 6.0f, c.viewOff);
        engine->frame();
        view.snapBehind();  // the view now looks where he faces
        engine->frame();
        faceUp(thug, 6.0f, -90.0f);  // he turns away; the view stays (no look input)
        GameObject& hero = *hub().player;
        const glm::vec3 west = hero.transform().position() + glm::vec3(-8, 0, 0);
        other.transform().setPosition(c.otherAhead ? west : west + glm::vec3(0, 0, 40));
        engine->frame();
        const int thugWas = health(thug), otherWas = health(other);
        engine->runSeconds(0.5);  // the gun is ready again
        ASSERT_TRUE(KeyShortcuts::press("space"));
        EXPECT_EQ(health(thug) < thugWas, c.thugHit);
        EXPECT_EQ(health(other) < otherWas, c.otherHit);
        engine->runSeconds(0.5);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ShotFeedbackTest, HeldSpaceKeepsAnAutomaticFiringAndAHandgunFiresOncePerPress) {
    // Facing out of the level's people, so nobody falls and nothing turns him.
    hub().player->transform().setPosition(hub().player->transform().position() +
                                          glm::vec3(0, 0, 40));
    take(1);  // the SMG, 0.1 s between shots
    EXPECT_GE(holdSpace(0.55), 5);
    take(0);  // the handgun
    engine->runSeconds(1.0);
    EXPECT_EQ(holdSpace(1.0), 1);
    // With the HUD away (the shop question up) the held key fires nothing.
    take(1);
    engine->runSeconds(2.0);  // reloaded
    hub().toggleQuestionPanel(true);
    engine->frame();
    EXPECT_EQ(holdSpace(0.5), 0);
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
