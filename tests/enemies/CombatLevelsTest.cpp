#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI2.h"
#include "enemies/FightFixture.h"
#include "enemies/FoeMark.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/MinimapMarker.h"

namespace ct {
namespace {

using GC = GameConstants;

// Each fighting level of the real scene, played from a fresh run: the story
// up to the job, every one of the level's people killed, and the level ends
// complete paying exactly its reward once.
struct LevelCase {
    int level;
    const char* people;  // the object holding the level's people
    const char* job;     // shown when the story reaches the job
    int reward;
    int kills;  // mission kills the deaths raise
};

using test::FightFixture;

class CombatLevelsTest : public FightFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(CombatLevelsTest, KillingTheLevelsPeopleCompletesItPayingItsRewardOnce) {
    const LevelCase& c = GetParam();
    start(c.level);
    GameObject& people = obj(c.people);
    reachTheJob(obj(c.job));
    EXPECT_EQ(currency(), 0);
    EXPECT_GE(killAll(people), 3);
    engine->runSeconds(3.0);
    EXPECT_EQ(GC::enemyDeadCount, c.kills);
    if (c.level == 3) {
        // The guards are down; the car is stolen and parked as ever.
        EXPECT_FALSE(hub().levelCompletePanel->activeSelf()) << "level 3 is not won by killing";
        for (int i = 0; i < 4; ++i) hub().gameControl();
        engine->runFrames(2);
    }
    EXPECT_TRUE(hub().levelCompletePanel->activeSelf());
    EXPECT_EQ(currency(), c.reward);
    EXPECT_EQ(engine->prefs().getInt("unlockedLevels", 0), c.level + 1);
    // Nothing pending pays again, even once play resumes.
    engine->setTimeScale(1.0f);
    engine->runSeconds(5.0);
    EXPECT_EQ(currency(), c.reward);
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CombatLevelsTest,
    ::testing::Values(LevelCase{3, "/Levels/Level3/AuctionGuards", "/Mission/Level3Car", 200, 0},
                      LevelCase{4, "/Levels/Level4/Level4Obj", "/Levels/Level4/Level4Obj", 300, 3},
                      LevelCase{5, "/Levels/Level5/Level5Obj", "/Levels/Level5/Level5Obj", 300, 4},
                      LevelCase{6, "/Levels/Level6/Level6Obj", "/Levels/Level6/Level6Obj", 400, 4},
                      LevelCase{7, "/Levels/Level7/Level7Obj", "/Levels/Level7/Level7Obj", 400, 4},
                      LevelCase{8, "/Levels/Level8/Level8Obj", "/Levels/Level8/Level8Obj", 500, 7},
                      LevelCase{9, "/Levels/Level9/Level9Obj", "/Levels/Level9/Level9Obj", 500, 9}),
    [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// Everyone a job sends the hero to fight carries a mark over the head and a
// dot on the map, and the arrow leads to the nearest of them still standing:
// the hero goes up to one, then the next; each one's marks go as he falls.
class MarkedPeopleTest : public FightFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MarkedPeopleTest, TheArrowLeadsToTheNearestMarkedPersonStandingAndMarksGoWithHim) {
    const LevelCase& c = GetParam();
    start(c.level);
    GameObject& group = obj(c.people);
    reachTheJob(group);
    std::vector<GameObject*> people;
    each<EnemyAI>(group, [&](EnemyAI& e) { people.push_back(&e.gameObject()); });
    each<EnemyAI2>(group, [&](EnemyAI2& e) { people.push_back(&e.gameObject()); });
    each<DestroyGameObject>(group,
                            [&](DestroyGameObject& e) { people.push_back(&e.gameObject()); });
    ASSERT_GE(people.size(), 3u);
    auto mark = [](GameObject& p) -> GameObject* {
        auto* m = p.getComponentInChildren<FoeMark>(true);
        return m ? &m->gameObject() : nullptr;
    };
    for (GameObject* p : people) {
        SCOPED_TRACE(p->name());
        ASSERT_NE(mark(*p), nullptr);
        EXPECT_TRUE(mark(*p)->activeInHierarchy());
        auto* dot = p->getComponent<MinimapMarker>();
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(dot->keepOnEdge || !dot->icon.empty());
    }
    MyLookAt& arrow = *hub().arrow[0]->getComponent<MyLookAt>();
    Transform& hero = hub().player->transform();
    auto kill = [](GameObject& p) {
        if (auto* e = p.getComponent<EnemyAI>()) e->Damage(1000);
        if (auto* e = p.getComponent<EnemyAI2>()) e->Damage(1000);
        if (auto* e = p.getComponent<DestroyGameObject>()) e->Damage(1000);
    };
    // From the last of them back to the first, so the nearest changes each time.
    for (size_t left = people.size(); left > 1; --left) {
        GameObject& next = *people[left - 1];
        SCOPED_TRACE(next.name());
        hero.setPosition(next.transform().position() + glm::vec3(0.0f, 0.0f, 1.5f));
        engine->frame();
        GameObject* nearest = nullptr;
        for (size_t i = 0; i < left; ++i)
            if (!nearest || glm::distance(people[i]->transform().position(), hero.position()) <
                                glm::distance(nearest->transform().position(), hero.position()))
                nearest = people[i];
        EXPECT_EQ(arrow.target.get(), nearest);
        kill(*nearest);
        engine->runFrames(2);
        EXPECT_FALSE(mark(*nearest)->activeInHierarchy());
        EXPECT_EQ(nearest->getComponentInChildren<MinimapMarker>(true), nullptr);
        EXPECT_NE(arrow.target.get(), nearest) << "the arrow stayed on a fallen one";
        std::swap(*std::find(people.begin(), people.begin() + long(left), nearest),
                  people[left - 1]);
    }
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, MarkedPeopleTest,
                         ::testing::Values(LevelCase{4, "/Levels/Level4/Level4Obj", "", 0, 0},
                                           LevelCase{5, "/Levels/Level5/Level5Obj", "", 0, 0},
                                           LevelCase{6, "/Levels/Level6/Level6Obj", "", 0, 0},
                                           LevelCase{7, "/Levels/Level7/Level7Obj", "", 0, 0},
                                           LevelCase{8, "/Levels/Level8/Level8Obj", "", 0, 0},
                                           LevelCase{9, "/Levels/Level9/Level9Obj", "", 0, 0}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// A blow on any officer or gangster of the scene, at any level, shows on its
// animation controller with nothing logged, also before it has started (its
// level's people still hidden, or placed in the frame it is hit).
class EveryEnemyTest : public FightFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryEnemyTest, ABlowShowsOnEveryEnemyStartedOrNot) {
    start(GetParam());
    int hit = 0;
    auto shows = [&](GameObject& o) {
        ++hit;
        const Animator* a = o.getComponentInChildren<Animator>(true);
        ASSERT_NE(a, nullptr) << o.name();
        EXPECT_TRUE(a->getBool("playerDetected")) << o.name();
    };
    // Placed this frame, as a police car drops its officers.
    for (const char* t : {"Officer", "Gangster"})
        ASSERT_NE(engine->instantiate(Prefab{t}, glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0)),
                  nullptr);
    for (GameObject* root : engine->rootObjects()) {
        each<EnemyAI>(*root, [&](EnemyAI& e) { e.Damage(1), shows(e.gameObject()); });
        each<EnemyAI2>(*root, [&](EnemyAI2& e) { e.Damage(1), shows(e.gameObject()); });
    }
    EXPECT_GE(hit, 37);
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryEnemyTest, ::testing::Range(1, 11),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

// In levels 6 and 7 the officers are the mission kills and their charge is
// not: four officers down, whoever they are, must not end the job unpaid while
// the target still stands. The level ends, paid, once she or he falls too.
struct GuardedCase {
    int level;
    const char* people;
    bool guardsFirst;  // the level's own four officers; otherwise officers from elsewhere
};

class GuardedTargetTest : public FightFixture, public ::testing::WithParamInterface<GuardedCase> {};

TEST_P(GuardedTargetTest, FourOfficersDownLeaveTheJobOpenUntilTheTargetFalls) {
    const GuardedCase& c = GetParam();
    start(c.level);
    GameObject& people = obj(c.people);
    reachTheJob(people);
    if (c.guardsFirst)
        each<EnemyAI>(people, [](EnemyAI& e) { e.Damage(1000); });
    else
        GC::enemyDeadCount = 4;  // police-car officers count here too
    engine->runSeconds(4.0);
    EXPECT_EQ(GC::enemyDeadCount, 4);
    EXPECT_FALSE(hub().levelCompletePanel->activeSelf()) << "ended with the target standing";
    EXPECT_EQ(currency(), 0);

    EXPECT_EQ(killAll(people), 5);
    engine->runSeconds(3.0);
    EXPECT_TRUE(hub().levelCompletePanel->activeSelf());
    EXPECT_EQ(currency(), 400);
    engine->setTimeScale(1.0f);
    engine->runSeconds(3.0);
    EXPECT_EQ(currency(), 400) << "paid once";
    EXPECT_EQ(engine->prefs().getInt("unlockedLevels", 0), c.level + 1);
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, GuardedTargetTest,
                         ::testing::Values(GuardedCase{6, "/Levels/Level6/Level6Obj", true},
                                           GuardedCase{6, "/Levels/Level6/Level6Obj", false},
                                           GuardedCase{7, "/Levels/Level7/Level7Obj", true},
                                           GuardedCase{7, "/Levels/Level7/Level7Obj", false}),
                         [](const auto& p) {
                             return "Level" + std::to_string(p.param.level) +
                                    (p.param.guardsFirst ? "GuardsFirst" : "OtherOfficers");
                         });

class HeroFightsLevel4Test : public CombatLevelsTest {
protected:
    // Stands the hero a step in front of the man, facing him.
    void faceUp(GameObject& man, float gap) {
        GameObject& hero = *hub().player;
        const glm::vec3 at = man.transform().position();
        hero.transform().setPosition(at + glm::vec3(0, 0, gap));
        hero.transform().lookAt({at.x, hero.transform().position().y, at.z});
    }
    ShooterManager& hands() { return *hub().player->getComponent<ShooterManager>(); }
};

TEST_F(HeroFightsLevel4Test, TheClientAndHisThugsFallToRealPunchesAndShots) {
    start(4);
    reachTheJob(obj("/Levels/Level4/Level4Obj"));
    hub().player->getComponent<HealthController>()->immortal = true;
    // The client and the first thug by the fists.
    struct Foe {
        const char* path;
        int blows;  // 22 a blow
    };
    for (const Foe& foe :
         {Foe{"/Levels/Level4/Level4Obj/Client", 5}, Foe{"/Levels/Level4/Level4Obj/Thug1", 3}}) {
        SCOPED_TRACE(foe.path);
        GameObject& man = obj(foe.path);
        EnemyAI2& e = *man.getComponent<EnemyAI2>();
        int punches = 0;
        while (!e.isDead && punches < 20) {
            faceUp(man, 0.9f);
            if (hands().attack()) ++punches;
            engine->runSeconds(0.1);
        }
        EXPECT_TRUE(e.isDead);
        EXPECT_EQ(punches, foe.blows);
        engine->runSeconds(0.5);  // the last blow is over before he turns to the next man
    }
    EXPECT_EQ(GC::enemyDeadCount, 2);
    // The last thug by the handgun, once the arsenal is handed out.
    engine->runSeconds(2.0);
    hub().nextGun();
    GameObject& thug = obj("/Levels/Level4/Level4Obj/Thug2");
    EnemyAI2& e = *thug.getComponent<EnemyAI2>();
    int shots = 0;
    while (!e.isDead && shots < 10) {
        faceUp(thug, 4.0f);
        if (hands().attack()) ++shots;
        engine->runSeconds(0.4);
    }
    EXPECT_TRUE(e.isDead);
    EXPECT_EQ(shots, 2) << "34 a shot against 66";
    engine->runSeconds(2.5);
    EXPECT_TRUE(hub().levelCompletePanel->activeSelf());
    EXPECT_EQ(currency(), 300);
    EXPECT_EQ(engine->prefs().getInt("unlockedLevels", 0), 5);
}

// A grenade beside each officer the missions place (the auction guards of
// level 3, the officers of levels 6 and 7) and beside one a police car
// drops: every one takes its 34 and turns on the hero. The grenades go out
// from the group, so each blast reaches only its own officer.
struct GuardGroup {
    int level;
    const char* people;
};

class GrenadeOfficersTest : public FightFixture,
                            public ::testing::WithParamInterface<GuardGroup> {};

TEST_P(GrenadeOfficersTest, EveryOfficerTakesTheBlastAndTurnsOnTheHero) {
    const GuardGroup& c = GetParam();
    start(c.level);
    GameObject& people = obj(c.people);
    reachTheJob(people);
    std::vector<EnemyAI*> officers;
    each<EnemyAI>(people, [&](EnemyAI& e) { officers.push_back(&e); });
    ASSERT_EQ(officers.size(), 4u);
    glm::vec3 centre(0.0f);
    for (EnemyAI* e : officers) centre += e->transform().position() / 4.0f;
    // One from a police car, well apart from the group.
    GameObject* dropped = engine->instantiate(Prefab{"Officer"}, centre + glm::vec3(0, 0, 30),
                                              glm::quat(1, 0, 0, 0), hub().policeParentObj.get());
    ASSERT_NE(dropped, nullptr);
    officers.push_back(dropped->getComponent<EnemyAI>());
    engine->frame();
    for (EnemyAI* e : officers) {
        ASSERT_EQ(e->currentHealth, 100) << e->gameObject().name();
        ASSERT_FALSE(e->playerDetected) << e->gameObject().name();
        glm::vec3 out = e->transform().position() - centre;
        out.y = 0.0f;
        out = glm::length(out) > 1.0f ? glm::normalize(out) : glm::vec3(1, 0, 0);
        ASSERT_NE(
            engine->instantiate(Prefab{"Grenade"},
                                e->transform().position() + out * 2.0f + glm::vec3(0, 0.3f, 0),
                                glm::quat(1, 0, 0, 0)),
            nullptr);
    }
    engine->runSeconds(3.2);
    for (EnemyAI* e : officers) {
        SCOPED_TRACE(e->gameObject().path());
        EXPECT_EQ(e->currentHealth, 100 - 34);
        EXPECT_TRUE(e->playerDetected);
        EXPECT_TRUE(e->gameObject().getComponent<Animator>()->getBool("playerDetected"));
    }
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, GrenadeOfficersTest,
                         ::testing::Values(GuardGroup{3, "/Levels/Level3/AuctionGuards"},
                                           GuardGroup{6, "/Levels/Level6/Level6Obj"},
                                           GuardGroup{7, "/Levels/Level7/Level7Obj"}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

// The hero standing 5 m in front of someone, untouched and unhurt: an
// officer's sweeping sensor sees him; a gang enemy notices him only once he
// walks into him.
struct Lookout {
    int level;
    const char* people;
    const char* who;
    bool seesHim;
};

class NoticeTest : public FightFixture, public ::testing::WithParamInterface<Lookout> {};

TEST_P(NoticeTest, OfficersSeeTheHeroGangstersFeelHim) {
    const Lookout& c = GetParam();
    start(c.level);
    reachTheJob(obj(c.people));
    GameObject& man = obj(std::string(c.people) + "/" + c.who);
    const Transform& t = man.transform();
    glm::vec3 ahead = t.forward();
    ahead.y = 0.0f;
    hub().player->transform().setPosition(t.position() + glm::normalize(ahead) * 5.0f);
    engine->runSeconds(2.0);
    auto noticed = [&] {
        if (auto* e = man.getComponent<EnemyAI>()) return e->playerDetected;
        return man.getComponent<EnemyAI2>()->playerDetected;
    };
    EXPECT_EQ(noticed(), c.seesHim);
    EXPECT_EQ(man.getComponent<Animator>()->getBool("playerDetected"), c.seesHim);
    if (!c.seesHim) {
        hub().player->transform().setPosition(t.position() + glm::normalize(ahead) * 0.5f);
        engine->runSeconds(0.2);
        EXPECT_TRUE(noticed()) << "a touch wakes him";
    }
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NoticeTest,
    ::testing::Values(Lookout{3, "/Levels/Level3/AuctionGuards", "Cop1", true},
                      Lookout{6, "/Levels/Level6/Level6Obj", "Cop1", true},
                      Lookout{4, "/Levels/Level4/Level4Obj", "Thug1", false},
                      Lookout{5, "/Levels/Level5/Level5Obj", "Gangster1", false},
                      Lookout{8, "/Levels/Level8/Level8Obj", "Russian1", false},
                      Lookout{9, "/Levels/Level9/Level9Obj", "Mafia1", false}),
    [](const auto& p) {
        return std::string(p.param.who) + "AtLevel" + std::to_string(p.param.level);
    });

}  // namespace
}  // namespace ct
