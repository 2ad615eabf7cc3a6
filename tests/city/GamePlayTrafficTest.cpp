#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "city/HijackTraffic.h"
#include "city/RideOffer.h"
#include "city/StraightTraffic.h"
#include "city/Traffic.h"
#include "enemies/DestroyGameObject.h"
#include "mission/GamePlayFixture.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/AutoMover.h"
#include "platform/packages/CarController.h"
#include "platform/packages/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyShortcuts.h"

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
    // The cars whose mark says "this one can be taken".
    std::vector<GameObject*> marked() {
        std::vector<GameObject*> out;
        for (RideOffer* r : engine->findObjectsOfType<RideOffer>())
            if (r->mark && r->mark->activeInHierarchy()) out.push_back(&r->gameObject());
        return out;
    }
    // Steps the hero to `goal` by the stick, up being the way the camera looks.
    bool stepTo(glm::vec3 goal, double limit) {
        Input& in = Input::get();
        bool there = false;
        for (double t = 0; t < limit && !there; t += Engine::kFixedStep) {
            glm::vec3 to = goal - hero().transform().position();
            to.y = 0.0f;
            there = glm::length(to) < 0.25f;
            glm::vec3 f = obj("/MainCamera").transform().forward();
            f.y = 0.0f;
            f = glm::normalize(f);
            const glm::vec3 d = there ? glm::vec3(0.0f) : glm::normalize(to);
            in.holdAxis("Horizontal", glm::dot(d, glm::vec3(f.z, 0.0f, -f.x)));
            in.holdAxis("Vertical", glm::dot(d, f));
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Horizontal", 0);
        in.holdAxis("Vertical", 0);
        return there;
    }
    // Level 3 at its "steal the classic car" step, the hero walked up to the car and in it.
    GameObject& intoTheClassicCar() {
        engine->prefs().setInt(GameConstants::tutorial, 1);  // seen the controls page
        start(3);
        GameObject& car = obj("/Mission/Level3Car");
        dialog().hideDialogBox();
        dialog().hideObjBox();
        gpm().objectiveCount = 11;
        car.setActive(true);
        run(0.1);
        walkUpTo(car);
        pressEnter();
        run(2.1);
        EXPECT_EQ(hero().parent(), &car);
        return car;
    }
};

TEST_F(GamePlayTrafficTest, EveryTrafficCarCarriesItsParts) {
    start(1);
    run(0.1);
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
        auto* offer = car->getComponent<RideOffer>();
        ASSERT_NE(offer, nullptr) << "the car can show that it may be taken";
        ASSERT_TRUE(offer->mark);
        EXPECT_FALSE(offer->mark->activeSelf()) << "no one stands by it";
        // From its lane (3 m off the street's middle) its volume reaches over
        // the kerb (6 m) on its right, so a hero waiting at the pavement's
        // edge stops it, and not over the middle (0 m) on its left, where it
        // would meet the oncoming cars' volumes.
        for (BoxCollider* c : car->getComponentsInChildren<BoxCollider>(true)) {
            if (!c->isTrigger()) continue;
            EXPECT_GE(c->center().x + c->size().x * 0.5f, 3.4f);
            EXPECT_LE(c->center().x - c->size().x * 0.5f, -2.0f);
            EXPECT_GE(c->center().x - c->size().x * 0.5f, -2.9f);
        }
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
        // Anything but exactly one handler gives "?", so an absent or doubled handler fails the
        // comparison instead of indexing an empty list.
        return b.onClick.size() == 1 ? b.onClick[0].method : std::string("?");
    };
    EXPECT_EQ(calls("/HUD/MainCanvas/EnterCarBtn"), "enterCarCheck");
    EXPECT_EQ(calls("/HUD/MainCanvas/ExitCarBtn"), "exitCarCheck");
}

TEST_F(GamePlayTrafficTest, WalkersCarryHiddenCashAndANavigationAgent) {
    start(1);
    // Walkers are looked up by component and not by tag, which leaves the tag free to be checked
    // below.
    auto people = engine->findObjectsOfType<DestroyGameObject>();
    // Without this an empty list would skip the loop and the test would pass having checked
    // nothing.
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
    // Value of objectiveCount while the mission waits for the car. Getting in adds one and
    // confirming the objective box adds another, so the SUV takes it from 8 to 9 to 10.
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
        // Any parked car near the mall will do, as the objective says.
        {1, "/Mission/Level1Car", "/Mission/Level1Car/Parked3", 41,
         "Now Park this Car in Roode's Station"},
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

// Level 3's guards close in on the classic car once it is taken. A guard
// standing in its way is pushed aside by the car the player drives: the car
// gets through and he stays on his feet (before, he stopped it dead like a
// wall, again and again while he walked back in front of it).
TEST_F(GamePlayTrafficTest, TheCarHeDrivesPushesAGuardInItsWayAside) {
    GameObject& car = intoTheClassicCar();
    press(kObjOk);
    run(0.5);
    GameObject& guard = obj("/Levels/Level3/AuctionGuards/Cop1");
    const glm::vec3 from = car.transform().position(), ahead = car.transform().forward();
    // Where he stands across the car's line, 6 m ahead; whether he is in its way.
    const struct {
        float across;
        bool inTheWay;
    } cases[] = {{0.0f, true}, {0.6f, true}, {-0.6f, true}, {2.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.across);
        car.transform().setPosition(from);
        car.transform().setEulerAngles({0, 90, 0});
        car.getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
        const glm::vec3 stood = from + ahead * 6.0f + car.transform().right() * c.across;
        guard.transform().setPosition(stood);
        run(0.2);
        Input::get().holdAxis("Vertical", 1);
        run(2.5);
        Input::get().releaseAxis("Vertical");
        const float travelled = glm::dot(car.transform().position() - from, ahead);
        EXPECT_GT(travelled, 12.0f) << "the car got past him";
        const glm::vec3 off = guard.transform().position() - car.transform().position();
        EXPECT_GT(glm::length(off - ahead * glm::dot(off, ahead)), 1.2f) << "he is off its line";
        if (!c.inTheWay) {
            EXPECT_LT(glm::distance(guard.transform().position(), stood), 0.1f) << "left alone";
        }
        EXPECT_TRUE(guard.activeInHierarchy()) << "pushed, not run over";
    }
}

TEST_F(GamePlayTrafficTest, LevelTwoPlayedToTheGarage) {
    engine->prefs().setInt(GC::tutorial, 1);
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
    run(0.2);
    const glm::vec3 parked = suv.transform().position();

    // He walks from the meeting point round its nose to its side by the
    // stick; it must not drive off while he comes.
    const glm::vec3 ahead = suv.transform().forward(), right = suv.transform().right();
    for (glm::vec3 spot : {parked + right * 3.0f + ahead * 4.0f, parked + right * 2.6f - ahead}) {
        spot.y = 0.0f;
        ASSERT_TRUE(stepTo(spot, 90.0))
            << "the SUV is "
            << glm::distance(suv.transform().position(), hero().transform().position())
            << " m away";
    }
    EXPECT_LT(glm::distance(suv.transform().position(), parked), 0.05f) << "it waits for him";
    run(6.0);  // he makes up his mind
    EXPECT_LT(glm::distance(suv.transform().position(), parked), 0.05f) << "it waits for him";
    EXPECT_TRUE(onSelf("/HUD/MainCanvas/EnterCarBtn"));
    ASSERT_TRUE(KeyShortcuts::press("e"));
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

// Level 1 sends the hero from the phone booth to steal a car. From the
// pavement he steps to the kerb and waits, whenever he gets there: a car in
// the near lane stops for him and is marked as the one to take, and E puts
// him in it within 20 s of his reaching the kerb.
TEST_F(GamePlayTrafficTest, AWalkerUpFromTheKerbGetsACarWithinTwentySeconds) {
    struct Case {
        const char* where;
        float x;              // along the booth's street
        double late;          // s he stands on the pavement first
        double cutscene = 0;  // s the opening cutscene was read for
        double ponder = 0.3;  // s from the button's coming up to his pressing E
    } cases[] = {{"at the booth", 145, 0},
                 {"at the booth, later", 145, 4},
                 {"at the booth, later still", 145, 8},
                 {"down the street", 110, 2},
                 {"up the street", 180, 6},
                 // Traffic still runs after a slow read of the cutscene (where
                 // the hero waited in the road it stood still for good).
                 {"after a minute of cutscene", 145, 0, 60},
                 // The car waits for him while the oncoming lane drives past
                 // (their volumes met its own and started it again).
                 {"slow to press", 145, 0, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GC::restoreProgramStart();
        engine->prefs().setInt(GC::tutorial, 1);
        start(1);
        // The opening cutscene over: he is sent to the booth and takes the call.
        run(c.cutscene);
        dialog().hideDialogBox();
        gpm().objectiveCount = 18;
        gpm().loadLevel1();
        run(0.5);
        press(kObjOk);
        run(0.5);
        hero().transform().setPosition(obj("/Mission/Level1Phone").transform().position());
        run(0.3);
        for (int line = 0; line < 8 && onSelf(kDialogBox); ++line) {
            press(kDialogBox);
            run(0.3);
        }
        ASSERT_TRUE(onSelf(kObjBox));
        ASSERT_EQ(dialog().objText->text.rfind("Steal A Car", 0), 0u) << dialog().objText->text;
        press(kObjOk);
        const glm::vec3 booth = obj("/Mission/Level1Phone").transform().position();
        hero().transform().setPosition({c.x, 0, booth.z + 0.5f});  // mid-pavement
        run(2.0 + c.late);
        EXPECT_TRUE(marked().empty());
        ASSERT_TRUE(stepTo({c.x, 0, booth.z - 1.2f}, 5.0)) << "to the kerb";
        const double reached = engine->time();
        GameObject* got = nullptr;
        bool pressed = false;
        while (!got && engine->time() - reached < 20.0 + c.ponder) {
            if (!pressed && onSelf("/HUD/MainCanvas/EnterCarBtn")) {
                run(c.ponder);  // he sees it, and makes up his mind
                const std::vector<GameObject*> cars = marked();
                ASSERT_EQ(cars.size(), 1u) << "one car is marked as the one to take";
                EXPECT_LT(
                    glm::distance(cars[0]->transform().position(), hero().transform().position()),
                    7.0f);
                ASSERT_TRUE(KeyShortcuts::press("e"));
                pressed = true;
            }
            engine->frame(Engine::kFixedStep);
            GameObject* ride = hero().parent();
            if (ride && ride->compareTag("Player")) got = ride;
        }
        ASSERT_NE(got, nullptr) << "no car within 20 s at the kerb";
        EXPECT_EQ(gpm().activeCar.get(), got);
        run(0.1);
        EXPECT_TRUE(marked().empty()) << "the mark goes once he drives";
        for (BoxCollider* v : got->getComponentsInChildren<BoxCollider>(true)) {
            if (v->isTrigger()) {
                EXPECT_LT(v->size().x, 5.5f) << "he drives with the volume sites are laid out for";
            }
        }
        EXPECT_EQ(errors(), "");
    }
}

// A walker run over in level 3 drops his cash, which is no place to go: the
// arrow stays on the garage, before and after the cash is picked up (it led
// to the cash, and once that was taken it showed nothing for the rest of the
// level).
TEST_F(GamePlayTrafficTest, CashAWalkerDropsLeavesTheArrowOnTheGarage) {
    GameObject& car = intoTheClassicCar();
    press(kObjOk);
    run(0.5);
    GameObject& garage = obj("/Mission/VinnieGarage");
    const auto* look = obj("/DirectionArrow").getComponent<MyLookAt>();
    ASSERT_EQ(look->target.get(), &garage);
    GameObject* walker =
        engine->instantiate(Prefab{"Civilian1"}, car.transform().position() + glm::vec3(8, 0, 0),
                            glm::quat(1, 0, 0, 0));
    ASSERT_NE(walker, nullptr);
    run(0.2);
    auto* person = walker->getComponent<DestroyGameObject>();
    ASSERT_NE(person, nullptr);
    GameObject* cash = person->cash.get();
    ASSERT_NE(cash, nullptr);
    person->isDead = true;
    person->die();
    run(0.1);
    ASSERT_TRUE(cash->activeInHierarchy()) << "the cash lies on the street";
    EXPECT_EQ(look->target.get(), &garage);
    engine->destroy(cash);  // picked up
    run(0.2);
    EXPECT_EQ(look->target.get(), &garage);
}

}  // namespace
}  // namespace ct
