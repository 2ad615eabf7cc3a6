#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "enemies/FightFixture.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "platform/ui/KeyShortcuts.h"

namespace ct {
namespace {

// Level 6 in the real scene at the job: one officer left where the shots go,
// the hero unhurt. The mouse turns the view, not the hero, so where a shot
// goes has to follow the view as well as his facing.
class ShotAimTest : public test::FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        start(6);
        reachTheJob(obj("/Levels/Level6/Level6Obj"));
        closeBoxesTillPlay();
        hub().player->getComponent<HealthController>()->immortal = true;
        for (const char* other : {"TheRat", "Cop2", "Cop3", "Cop4"}) {
            GameObject& o = obj(std::string("/Levels/Level6/Level6Obj/") + other);
            o.transform().setPosition(o.transform().position() + glm::vec3(80, 0, 0));
        }
        engine->runSeconds(2.1);
        for (int i = 0; i < 6 && hub().heldSlot() != 1; ++i) KeyShortcuts::press("r");
        ASSERT_EQ(hub().heldSlot(), 1);  // the SMG: 20 a bullet
    }
    GameObject& hero() { return *hub().player; }
    ThirdPersonCamera& view() { return *obj("/MainCamera").getComponent<ThirdPersonCamera>(); }
    // The way `deg` degrees to the right of straight at the officer.
    static glm::vec3 way(float deg) {
        const float a = glm::radians(deg);
        return {std::sin(a), 0.0f, -std::cos(a)};
    }
    void face(float deg) { hero().transform().lookAt(hero().transform().position() + way(deg)); }
    int health(GameObject& man) {
        if (auto* e = man.getComponent<EnemyAI>()) return e->currentHealth;
        if (auto* e = man.getComponent<EnemyAI2>()) return e->currentHealth;
        return man.getComponent<DestroyGameObject>()->currentHealth;
    }
};

TEST_F(ShotAimTest, AShotGoesToTheFoeTheViewIsOnOrTheOneHeFaces) {
    struct Case {
        const char* what;
        float look, facing;  // degrees right of straight at the officer
        bool hit;
    } cases[] = {
        {"the view on him, the hero turned away", 0, 90, true},
        {"the view on him, the hero facing back", 5, 180, true},
        {"the hero facing him, the view away", 60, 0, true},
        {"neither on him", -60, 90, false},
    };
    GameObject& cop = obj("/Levels/Level6/Level6Obj/Cop1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(health(cop), 20);
        hero().transform().setPosition(cop.transform().position() + glm::vec3(0, 0, 7));
        face(c.look);
        view().snapBehind();  // the view the mouse left there
        engine->frame();
        face(c.facing);
        engine->frame();
        const glm::vec3 looked = obj("/MainCamera").transform().forward();
        ASSERT_GT(glm::dot(glm::normalize(glm::vec3(looked.x, 0, looked.z)), way(c.look)), 0.99f)
            << "the view stays where it was put";
        const int before = health(cop);
        const int shots =
            hub().player->getComponent<ShooterManager>()->currentWeapon()->shotsFired();
        ASSERT_TRUE(KeyShortcuts::press("space"));
        ASSERT_EQ(hub().player->getComponent<ShooterManager>()->currentWeapon()->shotsFired(),
                  shots + 1);
        EXPECT_EQ(before - health(cop), c.hit ? 20 : 0);
        const glm::vec3 f = hero().transform().forward();
        const glm::vec3 to = cop.transform().position() - hero().transform().position();
        const glm::vec3 want = c.hit ? glm::normalize(glm::vec3(to.x, 0, to.z)) : way(c.facing);
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(f.x, 0, f.z)), want), 0.98f)
            << (c.hit ? "he turns to the man he shoots" : "a shot at no one leaves him be");
        engine->runSeconds(0.5);
    }
    EXPECT_EQ(errors(), "");
}

// The rat carries no foe tag (he has no gun), yet he is the job: a shot a
// few degrees wide of him is given to him as to an officer.
TEST_F(ShotAimTest, TheUnarmedManOfTheJobIsAimedAtToo) {
    GameObject& rat = obj("/Levels/Level6/Level6Obj/TheRat");
    GameObject& cop = obj("/Levels/Level6/Level6Obj/Cop1");
    cop.transform().setPosition(cop.transform().position() + glm::vec3(-80, 0, 0));
    hero().transform().setPosition(rat.transform().position() + glm::vec3(0, 0, 6));
    face(8);
    view().snapBehind();
    engine->frame();
    const int before = health(rat);
    ASSERT_TRUE(KeyShortcuts::press("space"));
    EXPECT_EQ(before - health(rat), 20);
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
