#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "city/HijackTraffic.h"
#include "city/StraightTraffic.h"
#include "city/Traffic.h"
#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayFixture.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace ct {
namespace {

using GC = GameConstants;

// The traffic, level cars and walkers of the real GamePlay scene.
class GamePlayTrafficTest : public test::GamePlayFixture {
protected:
    GameObject& hero() { return *gpm().player; }
    void run(double s) { engine->runSeconds(s); }
    // The hero walks up beside a car, into its volume, on the side away from
    // any other car (parked cars stand close together).
    void walkUpTo(GameObject& car) {
        glm::vec3 best{0.0f};
        float room = -1.0f;
        for (float side : {2.2f, -2.2f}) {
            glm::vec3 spot = car.transform().position() + car.transform().right() * side;
            float nearest = 1e9f;
            for (GameObject* other : engine->findAllWithTag("Traffic"))
                if (other != &car)
                    nearest = std::min(nearest, glm::distance(other->transform().position(), spot));
            if (nearest > room) {
                room = nearest;
                best = spot;
            }
        }
        hero().transform().setPosition(best);
        run(0.1);
    }
    void pressEnter() { press("/HUD/MainCanvas/EnterCarBtn"); }
};

TEST_F(GamePlayTrafficTest, EveryTrafficCarCarriesItsParts) {
    start(1);
    std::vector<GameObject*> cars = engine->findAllWithTag("Traffic");
    ASSERT_GE(cars.size(), 4u);
    int helpCars = 0, hijackCars = 0;
    for (GameObject* car : cars) {
        SCOPED_TRACE(car->path());
        auto* rb = car->getComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_TRUE(rb->isKinematic()) << "traffic follows its path, not physics";
        bool volume = false;
        for (Collider* c : car->getComponentsInChildren<Collider>(true)) volume |= c->isTrigger();
        EXPECT_TRUE(volume);
        ASSERT_NE(car->getComponent<CarController>(), nullptr);
        EXPECT_FALSE(car->getComponent<CarController>()->enabled());
        ASSERT_NE(car->getComponent<SplineFollower>(), nullptr);
        EXPECT_TRUE(car->getComponent<SplineFollower>()->isMoving()) << "drives its loop";
        EXPECT_NE(car->getComponent<StraightTraffic>(), nullptr);
        EXPECT_FALSE(car->getComponentsInChildren<AutoMover>().empty());
        auto* t = car->getComponent<Traffic>();
        auto* h = car->getComponentInChildren<HijackTraffic>();
        ASSERT_TRUE(t || h);
        EXPECT_EQ(t ? t->gpm.get() : h->gpm.get(), &gpm());
        if (t) {
            EXPECT_FALSE(t->isLevelCar) << "level cars sit with the mission";
        }
        helpCars += t && t->isHelpCar;
        hijackCars += h != nullptr;
    }
    EXPECT_GE(helpCars, 1);
    EXPECT_GE(hijackCars, 1);
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlayTrafficTest, ButtonsCallTheHub) {
    start(2);
    auto calls = [&](const std::string& path) {
        auto& b = *obj(path).getComponent<Button>();
        return b.onClick.size() == 1 ? b.onClick[0].method : std::string("?");
    };
    EXPECT_EQ(calls("/HUD/MainCanvas/EnterCarBtn"), "enterCarCheck");
    EXPECT_EQ(calls("/HUD/MainCanvas/ExitCarBtn"), "exitCarCheck");
}

TEST_F(GamePlayTrafficTest, WalkersCarryHiddenCashAndANavigationAgent) {
    start(1);
    auto people = engine->findObjectsOfType<DestroyGameObject>();
    ASSERT_GE(people.size(), 2u);
    for (DestroyGameObject* p : people) {
        SCOPED_TRACE(p->gameObject().path());
        EXPECT_EQ(p->gameObject().tag(), "Human");
        ASSERT_TRUE(p->cash);
        EXPECT_FALSE(p->cash->activeSelf());
        EXPECT_EQ(p->cash->tag(), "cash");
        EXPECT_EQ(p->cash->parent(), &p->gameObject());
        EXPECT_NE(p->getComponent<NavMeshAgent>(), nullptr);
        EXPECT_EQ(p->gpm.get(), &gpm());
    }
}

// A level's car, the step at which the mission waits for it, and the
// objective that getting in shows.
struct LevelCarCase {
    int level;
    const char* missionObject;  // what the mission script switches on
    const char* car;
    int waitingStep;
    const char* objective;
    int character = 1;  // level 1 puts out the car that goes with the chosen hero
};

TEST_F(GamePlayTrafficTest, OnlyTheFirstEntryIntoTheLevelCarAdvancesTheMission) {
    const std::vector<LevelCarCase> cases = {
        {1, "/Mission/Level1Car", "/Mission/Level1Car/SportsCar", 41,
         "Now Park this Car in Roode's Station", 2},
        {1, "/Mission/Level1Car", "/Mission/Level1Car/Sedan", 41,
         "Now Park this Car in Roode's Station"},
        {2, "/Mission/Level2SUV", "/Mission/Level2SUV", 8, "Now Park this Car in Roode's Station"},
        {3, "/Mission/Level3Car", "/Mission/Level3Car", 11, "Park this Car in Roode's Station"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        GC::restoreProgramStart();
        GC::activeCharacter = c.character;
        start(c.level);
        GameObject& car = obj(c.car);
        // The mission has reached the step that waits for the car, with the HUD up.
        dialog().hideDialogBox();
        dialog().hideObjBox();
        gpm().objectiveCount = c.waitingStep;
        obj(c.missionObject).setActive(true);
        run(0.1);
        GameObject* pointed = gpm().arrow[0]->getComponent<MyLookAt>()->target.get();
        ASSERT_NE(pointed, nullptr);
        ASSERT_NE(pointed->getComponent<Traffic>(), nullptr);
        EXPECT_TRUE(pointed->getComponent<Traffic>()->isLevelCar)
            << "the arrow points at a level car";
        walkUpTo(car);
        ASSERT_TRUE(car.getComponent<Traffic>()->isStopped);
        ASSERT_TRUE(onSelf("/HUD/MainCanvas/EnterCarBtn"));
        pressEnter();
        run(2.1);
        EXPECT_EQ(car.tag(), "Player");
        EXPECT_EQ(hero().parent(), &car) << (hero().parent() ? hero().parent()->path() : "");
        EXPECT_EQ(gpm().objectiveCount, c.waitingStep + 1);
        EXPECT_TRUE(onSelf(kObjBox));
        EXPECT_EQ(dialog().objText->text, c.objective);

        // Confirmed: the garage is the goal now and the level waits for parking.
        press(kObjOk);
        ASSERT_EQ(gpm().objectiveCount, c.waitingStep + 2);
        ASSERT_TRUE(on("/Mission/VinnieGarage"));
        const int cash = pref(GC::currency, 0);

        // Out and in again, away from the garage: the mission stands still
        // (before, this ran the reward step and passed the level unparked).
        gpm().exitCarCheck();
        run(1.1);
        EXPECT_EQ(car.tag(), "Traffic");
        EXPECT_EQ(hero().parent(), nullptr);
        run(0.1);
        gpm().enterCarCheck();
        run(2.1);
        EXPECT_EQ(car.tag(), "Player");
        EXPECT_EQ(gpm().objectiveCount, c.waitingStep + 2);
        EXPECT_EQ(pref(GC::currency, 0), cash);
        EXPECT_FALSE(onSelf(kCompletePanel));
        EXPECT_FALSE(onSelf(kObjBox));
        EXPECT_FALSE(GC::isLevelComplete);
    }
}

TEST_F(GamePlayTrafficTest, LevelTwoPlayedToTheGarage) {
    start(2);
    press(kObjOk);
    hero().transform().setPosition(obj("/Mission/VinniePoint").transform().position());
    run(0.1);
    ASSERT_EQ(gpm().objectiveCount, 3) << "the meeting began";
    for (int line = 0; line < 5; ++line) {
        press(kDialogBox);
        engine->frame();
    }
    ASSERT_EQ(gpm().objectiveCount, 8);
    GameObject& suv = obj("/Mission/Level2SUV");
    ASSERT_TRUE(suv.activeInHierarchy());
    run(1.0);
    glm::vec3 before = suv.transform().position();
    run(0.5);
    EXPECT_GT(glm::distance(suv.transform().position(), before), 1.0f) << "the SUV drives its loop";

    walkUpTo(suv);
    glm::vec3 halted = suv.transform().position();
    run(1.0);
    EXPECT_LT(glm::distance(suv.transform().position(), halted), 0.05f) << "it waits for him";
    EXPECT_TRUE(onSelf("/HUD/MainCanvas/EnterCarBtn"));
    pressEnter();
    run(1.9);
    EXPECT_TRUE(hero().activeSelf()) << "not before 2 s";
    run(0.2);
    EXPECT_FALSE(hero().activeSelf());
    EXPECT_EQ(gpm().activeCar.get(), &suv);
    EXPECT_EQ(dialog().objText->text, "Now Park this Car in Roode's Station");
    EXPECT_TRUE(onSelf("/CarCamera"));
    EXPECT_TRUE(onSelf("/HUD/MainCanvas/ExitCarBtn"));
    EXPECT_EQ(gpm().mapArrow->parent(), &suv);

    press(kObjOk);
    ASSERT_TRUE(on("/Mission/VinnieGarage"));
    int cash = pref(GC::currency, 0);
    suv.transform().setPosition(obj("/Mission/VinnieGarage").transform().position() +
                                glm::vec3(0, 0.3f, 0));
    run(12.5);
    EXPECT_TRUE(onSelf(kCompletePanel));
    EXPECT_EQ(pref(GC::currency, 0), cash + 200);
}

// The driven level car set down into the road, near or far (as a spawn or the
// console's move does), settles on its wheels where it was put.
TEST_F(GamePlayTrafficTest, DrivenCarPlacedIntoTheRoadSettles) {
    start(1);
    // The mission waits for its car.
    dialog().hideDialogBox();
    dialog().hideObjBox();
    gpm().objectiveCount = 41;
    obj("/Mission/Level1Car").setActive(true);
    run(0.1);
    // The level shows the car the player chose.
    GameObject& car = on("/Mission/Level1Car/SportsCar") ? obj("/Mission/Level1Car/SportsCar")
                                                         : obj("/Mission/Level1Car/Sedan");
    ASSERT_TRUE(car.activeInHierarchy());
    gpm().activeCar = &car;
    gpm().enterCar();
    run(2.0);
    ASSERT_EQ(car.tag(), "Player");
    ASSERT_TRUE(car.activeInHierarchy());
    const glm::vec3 spots[] = {
        {-73, -0.27f, -64}, {-396, -0.27f, -403}, {350, 0, 307.5f}, {120, -0.5f, 107.5f}};
    for (const glm::vec3& at : spots) {
        SCOPED_TRACE(at.x);
        car.transform().setPosition(at);
        float highest = at.y;
        for (int i = 0; i < 120; ++i) {
            engine->frame(1.0 / 60.0);
            highest = std::max(highest, car.transform().position().y);
        }
        EXPECT_LT(highest, 1.0f) << "it leapt";
        EXPECT_NEAR(car.transform().position().y, 0.25f, 0.5f);
        EXPECT_LT(
            glm::distance(glm::vec2(car.transform().position().x, car.transform().position().z),
                          glm::vec2(at.x, at.z)),
            1.0f);
    }
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
