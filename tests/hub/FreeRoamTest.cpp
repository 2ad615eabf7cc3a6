// Level 10, the free roam, as the real GamePlay scene builds it: the truck
// job, the goat in the park and the obstacle course, played by a player's inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "cameras/AnimationSet.h"
#include "cameras/MyLookAt.h"
#include "enemies/AnimationLoader.h"
#include "mission/GamePlayFixture.h"
#include "mission/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerEvent.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/ScreenFade.h"
#include "sites/GarbageTruck.h"

namespace ct::test {
namespace {

using GC = GameConstants;

constexpr const char* kJob = "/Levels/Level10/TruckJob";
constexpr const char* kTruck = "/Levels/Level10/TruckJob/Truck";
constexpr const char* kCourse = "/Levels/Level10/HazardCourse";
constexpr const char* kRide = "/Levels/Level10/Goat/Ride";
constexpr const char* kAnimalControls = "/HUD/MainCanvas/AnimalControls";

class FreeRoamTest : public GamePlayFixture {
protected:
    void TearDown() override {
        Input::get().releaseAxis("Vertical");
        Input::get().releaseAxis("Horizontal");
        GamePlayFixture::TearDown();
    }
    // Level 10 with its objective confirmed and the HUD back (the controls
    // page long since read).
    void play() {
        engine->prefs().setInt(GC::tutorial, 1);
        start(10);
        press(kObjOk);
        seconds(1.6);
    }
    void seconds(double s) {
        for (int i = 0, n = int(std::lround(s / Engine::kFixedStep)); i < n; ++i)
            engine->frame(Engine::kFixedStep);
    }
    std::string path(const std::string& p) { return std::string(kJob) + "/" + p; }
    // Walks up beside a car and takes it as a player would: the enter button.
    void getInto(const std::string& car) {
        gpm().player->transform().setPosition(obj(car).transform().position() +
                                              glm::vec3(-1.5f, 0, 0));
        seconds(0.2);
        ASSERT_TRUE(on("/HUD/MainCanvas/EnterCarBtn"));
        press("/HUD/MainCanvas/EnterCarBtn");
        seconds(2.2);
        ASSERT_EQ(obj(car).tag(), "Player");
    }
    // Full throttle, steering at `goal`, until `done` holds or `limit` seconds pass.
    template <class F>
    bool driveTo(const std::string& car, const std::string& goal, F done, double limit = 40) {
        Input& in = Input::get();
        for (double t = 0; t < limit; t += Engine::kFixedStep) {
            if (done()) {
                in.holdAxis("Vertical", 0);
                in.holdAxis("Horizontal", 0);
                return true;
            }
            const Transform& c = obj(car).transform();
            const glm::vec3 to = obj(goal).transform().position() - c.position();
            const glm::vec2 f(c.forward().x, c.forward().z), d(to.x, to.z);
            const float angle = std::atan2(f.x * d.y - f.y * d.x, glm::dot(f, d));
            in.holdAxis("Horizontal", std::clamp(-angle / glm::radians(25.0f), -1.0f, 1.0f));
            in.holdAxis("Vertical", 1.0f);
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Vertical", 0);
        return false;
    }
    // A point of the course, given from its start.
    glm::vec3 onCourse(float x, float z) {
        return obj(kCourse).transform().position() + glm::vec3(x, 0, z);
    }
    static float apart(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
    // Walks the hero to `goal` by the stick, pushed as a player pushes it on
    // the screen: up is the way the camera looks.
    bool walkTo(const glm::vec3& goal, float within, const std::function<bool()>& until = {},
                double limit = 30) {
        Input& in = Input::get();
        const Transform& hero = gpm().player->transform();
        for (double t = 0; t < limit && !on(kFailPanel); t += Engine::kFixedStep) {
            glm::vec3 to = goal - hero.position();
            to.y = 0.0f;
            const float left = glm::length(to);
            if (left < within || (until && until())) break;
            glm::vec3 f = obj("/MainCamera").transform().forward();
            f.y = 0.0f;
            f = glm::normalize(f);
            const glm::vec3 right(f.z, 0.0f, -f.x);
            const glm::vec3 d = to / left * std::min(1.0f, 0.3f + left);
            in.holdAxis("Horizontal", glm::dot(d, right));
            in.holdAxis("Vertical", glm::dot(d, f));
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Horizontal", 0);
        in.holdAxis("Vertical", 0);
        return apart(hero.position(), goal) < within || (until && until());
    }
    // Rides to `goal` by the stick, steering at it, at no more than a trot.
    bool rideTo(const std::string& ride, const glm::vec3& goal, float within,
                const std::function<bool()>& until = {}, double limit = 30) {
        Input& in = Input::get();
        const Transform& c = obj(ride).transform();
        const Rigidbody& body = *obj(ride).getComponent<Rigidbody>();
        for (double t = 0; t < limit && !on(kFailPanel); t += Engine::kFixedStep) {
            const glm::vec3 to = goal - c.position();
            if (glm::length(glm::vec2(to.x, to.z)) < within || (until && until())) break;
            const glm::vec2 f(c.forward().x, c.forward().z), d(to.x, to.z);
            const float angle = std::atan2(f.x * d.y - f.y * d.x, glm::dot(f, d));
            in.holdAxis("Horizontal", std::clamp(-angle / glm::radians(20.0f), -1.0f, 1.0f));
            in.holdAxis("Vertical", glm::length(body.velocity()) < 4.0f ? 1.0f : 0.1f);
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Horizontal", 0);
        in.holdAxis("Vertical", 0);
        return apart(c.position(), goal) < within || (until && until());
    }
    Camera* shown() { return Camera::current(); }
    Camera* camera(const char* p) { return obj(p).getComponent<Camera>(); }
};

TEST_F(FreeRoamTest, LevelTenLoadsWithEveryPieceWired) {
    play();
    engine->runFrames(3);
    EXPECT_EQ(errors(), "");
    EXPECT_TRUE(on("/MainCamera"));

    // The truck and the rig of its second errand.
    struct Rig {
        const char* path;
        const char* civilian;
        const char* can;
        bool opensNext;
    } rigs[] = {{kTruck, "Civilian1", "Can1", true},
                {"/Levels/Level10/TruckJob/Truck/SecondRun", "Civilian2", "Can2", false}};
    for (const Rig& r : rigs) {
        SCOPED_TRACE(r.path);
        GarbageTruck* t = obj(r.path).getComponent<GarbageTruck>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gpm.get(), &gpm());
        EXPECT_EQ(t->civilian.get(), &obj(path(r.civilian)));
        EXPECT_EQ(t->trashCan.get(), &obj(path(r.can)));
        EXPECT_EQ(t->garbage.get(), &obj(path(r.can) + "/Garbage"));
        EXPECT_EQ(t->hooks.get(), &obj(std::string(r.path) + "/Hooks"));
        EXPECT_EQ(t->nextDestination.get(), r.opensNext ? &obj(path("Stop2")) : nullptr);
        EXPECT_NE(t->civilian->findComponent("MyWayPoint"), nullptr);
    }
    // Only the truck starts a stop's errand, and the first stop owns the arrow.
    for (const char* stop : {"Stop1", "Stop2"}) {
        TriggerEvent* e = obj(path(stop)).getComponent<TriggerEvent>();
        ASSERT_NE(e, nullptr) << stop;
        EXPECT_EQ(e->source.get(), &obj(kTruck)) << stop;
    }
    EXPECT_TRUE(on(path("Stop1")));
    EXPECT_FALSE(on(path("Stop2")));
    EXPECT_EQ(gpm().arrow[0]->getComponent<MyLookAt>()->target.get(), &obj(path("Stop1")));

    // The course's hazards and its finish carry their tags.
    struct Site {
        const char* name;
        const char* tag;
    } sites[] = {{"GrassLeft", "Grass"}, {"GrassRight", "Grass"}, {"Obstacle", "obstacle"},
                 {"Puddle", "Water"},    {"Pole", "pole"},        {"Finish", "End"}};
    for (const Site& s : sites)
        EXPECT_EQ(obj(std::string(kCourse) + "/" + s.name).tag(), s.tag) << s.name;
    EXPECT_NE(obj(std::string(kCourse) + "/Chain/Crate").findComponent("ChainBreak"), nullptr);
    EXPECT_NE(obj(std::string(kCourse) + "/Chain/Crate").getComponent<Joint>(), nullptr);

    // The goat: a car its rider steers, its looks and its buttons.
    AnimationLoader* goat = obj(std::string(kRide) + "/Figure").getComponent<AnimationLoader>();
    ASSERT_NE(goat, nullptr);
    EXPECT_EQ(goat->goat->parent(), &obj(kRide));
    EXPECT_NE(obj(kRide).getComponent<CarController>(), nullptr);
    Animation* clips = goat->goat->getComponent<Animation>();
    ASSERT_NE(clips, nullptr);
    for (const char* c : {"Horse_Walk", "Horse_Run", "Horse_Idle", "ramAttack", "howl"})
        EXPECT_NE(clips->findClip(c), nullptr) << c;
    EXPECT_EQ(goat->runbutton.get(), &obj(std::string(kAnimalControls) + "/RunBtn"));
    EXPECT_FALSE(on(kAnimalControls));

    // The small behaviours where they belong (the clean error log above says
    // each found what it acts on).
    struct Effect {
        const char* object;
        const char* type;
    } effects[] = {{"/Levels/Level10/TruckJob/Lamps/Lamp1/Bulb", "Light_Flicker"},
                   {"/Levels/Level10/TruckJob/Lamps/ShopSign/Neon", "Light_Flicker"},
                   {"/Levels/Level10/TruckJob/ParkedPolice", "SirenScript"},
                   {kTruck, "BackLightsEffect"},
                   {"/Levels/Level10/HazardCourse/StartLine", "DirectionArrowAnim"},
                   {"/Levels/Level10/Bird/Gull", "RotateAround"},
                   {"/Levels/Level10/HazardCourse/Fountain", "PlayAnimOnKeyUp"},
                   {"/Levels/Level10/HazardCourse/Pole", "AnimationSet"},
                   {kAnimalControls, "MyTest"}};
    for (const Effect& e : effects)
        EXPECT_NE(obj(e.object).findComponent(e.type), nullptr) << e.type;
}

// Both errands, driven: each stop lifts and empties its can, the civilian
// walks home, play comes back to the truck, and the second completes the level.
TEST_F(FreeRoamTest, TheTruckDoesBothErrandsByDriving) {
    play();
    getInto(kTruck);
    Rigidbody& body = *obj(kTruck).getComponent<Rigidbody>();
    GameObject& can1 = obj(path("Can1"));
    GameObject& can2 = obj(path("Can2"));
    EXPECT_EQ(shown(), camera("/CarCamera"));

    ASSERT_TRUE(driveTo(kTruck, path("Stop1"), [&] { return !on(path("Stop1")); }));
    const double t0 = engine->time();
    EXPECT_TRUE(body.isKinematic()) << "the truck stands while it loads";
    EXPECT_FALSE(on(kMainCanvas));
    EXPECT_EQ(can1.parent(), &obj(std::string(kTruck) + "/Hooks"));
    seconds(14.0);
    EXPECT_FALSE(on(path("Civilian1"))) << "he has walked home";
    EXPECT_FALSE(on(path("Stop2")));
    seconds(15.4 - (engine->time() - t0));
    EXPECT_TRUE(on(path("Stop2")));
    EXPECT_FALSE(can1.activeSelf());
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(GC::firstObjectiveCleared);
    EXPECT_EQ(gpm().arrow[0]->getComponent<MyLookAt>()->target.get(), &obj(path("Stop2")));
    // The errand switched the on-foot camera on while he drives: the car's still shows.
    EXPECT_TRUE(on("/MainCamera"));
    EXPECT_EQ(shown(), camera("/CarCamera"));

    ASSERT_TRUE(driveTo(kTruck, path("Stop2"), [&] { return !on(path("Stop2")); }));
    const double t1 = engine->time();
    EXPECT_EQ(can2.parent(), &obj(std::string(kTruck) + "/SecondRun/Hooks"));
    seconds(16.7 - (engine->time() - t1));
    EXPECT_FALSE(on(kCompletePanel));
    seconds(0.2);
    EXPECT_TRUE(on(kCompletePanel));
    EXPECT_FALSE(onSelf("/HUD/LevelCompletePanel/NextBtn")) << "nothing follows level 10";
    EXPECT_EQ(GC::activeLevel, 11);
    EXPECT_EQ(pref(GC::unlockedLevels), 11);
    EXPECT_EQ(errors(), "");
}

// Officers as the police spawner places them, one after another in the
// truck's way: each one it runs into costs three seconds.
TEST_F(FreeRoamTest, EveryOfficerTheTruckBumpsCostsThreeSeconds) {
    play();
    getInto(kTruck);
    timer().stop = true;  // only the bumps count from here
    const float before = timer().timeLeft;
    for (int bump = 1; bump <= 3; ++bump) {
        SCOPED_TRACE(bump);
        const Transform& t = obj(kTruck).transform();
        GameObject* cop = engine->instantiate(Prefab{"Officer"}, t.position() + t.forward() * 9.0f,
                                              glm::quat(1, 0, 0, 0), gpm().policeParentObj.get());
        ASSERT_NE(cop, nullptr) << errors();
        seconds(0.1);
        EXPECT_TRUE(driveTo(
            kTruck, path("Stop1"),
            [&] { return timer().timeLeft < before - 3.0f * float(bump) + 1.0f; }, 8.0));
        engine->destroy(cop);
        seconds(0.5);
        EXPECT_FLOAT_EQ(timer().timeLeft, before - 3.0f * float(bump));
    }
}

TEST_F(FreeRoamTest, OnFootTheStopsIgnoreTheHeroAndOutOfTheCarHisCameraShows) {
    play();
    gpm().player->transform().setPosition(obj(path("Stop1")).transform().position());
    seconds(0.5);
    EXPECT_TRUE(on(path("Stop1")));
    EXPECT_TRUE(on(kMainCanvas));
    EXPECT_EQ(shown(), camera("/MainCamera"));
    getInto(kTruck);
    EXPECT_EQ(shown(), camera("/CarCamera"));
    press("/HUD/MainCanvas/ExitCarBtn");
    seconds(1.2);
    EXPECT_EQ(shown(), camera("/MainCamera"));
}

TEST_F(FreeRoamTest, TheGoatIsRiddenWithTheStickAndItsButtons) {
    play();
    AnimationLoader& goat = *obj(std::string(kRide) + "/Figure").getComponent<AnimationLoader>();
    Animation& clips = *goat.goat->getComponent<Animation>();
    Input& in = Input::get();
    // Walking past on foot does not move it.
    in.holdAxis("Vertical", 1.0f);
    seconds(0.3);
    in.holdAxis("Vertical", 0.0f);
    EXPECT_EQ(clips.currentClip(), "Horse_Idle");
    EXPECT_FALSE(on(kAnimalControls));

    getInto(kRide);
    EXPECT_TRUE(on(kAnimalControls));
    EXPECT_EQ(logCount("Screen Enabled"), 1);
    EXPECT_FALSE(on(std::string(kAnimalControls) + "/RunBtn"));
    const glm::vec3 from = obj(kRide).transform().position();
    in.holdAxis("Vertical", 1.0f);
    seconds(2.0);
    EXPECT_EQ(clips.currentClip(), "Horse_Walk");
    EXPECT_GT(glm::length(obj(kRide).transform().position() - from), 2.0f) << "the stick walks it";
    ASSERT_TRUE(on(std::string(kAnimalControls) + "/RunBtn"));
    press(std::string(kAnimalControls) + "/RunBtn");
    seconds(0.1);
    EXPECT_EQ(clips.currentClip(), "Horse_Run");
    EXPECT_EQ(obj(kRide).getComponent<CarController>()->topSpeed, 80.0f);
    press(std::string(kAnimalControls) + "/RamBtn");
    seconds(0.1);
    EXPECT_EQ(clips.currentClip(), "ramAttack");
    EXPECT_TRUE(goat.isAttacking);
    seconds(0.8);
    EXPECT_FALSE(goat.isAttacking) << "the clip's end says so";
    EXPECT_EQ(clips.currentClip(), "Horse_Walk");
    press(std::string(kAnimalControls) + "/HowlBtn");
    seconds(2.0);
    EXPECT_EQ(clips.currentClip(), "howl");
    seconds(0.9);
    EXPECT_FALSE(goat.ishowling);
    in.holdAxis("Vertical", 0.0f);
    seconds(0.1);
    EXPECT_EQ(clips.currentClip(), "Horse_Idle");
    EXPECT_TRUE(obj(kRide).getComponent<Rigidbody>()->isKinematic());

    // The keys press the same buttons while he rides.
    struct Key {
        const char* key;
        const char* clip;
    } keys[] = {{"r", "Horse_Run"}, {"q", "Horse_Walk"}, {"space", "ramAttack"}, {"g", "howl"}};
    in.holdAxis("Vertical", 1.0f);
    for (const Key& k : keys) {
        seconds(3.0);
        EXPECT_TRUE(KeyShortcuts::press(k.key)) << k.key;
        seconds(0.1);
        EXPECT_EQ(clips.currentClip(), k.clip) << k.key;
    }
    in.holdAxis("Vertical", 0.0f);
    seconds(3.0);

    press("/HUD/MainCanvas/ExitCarBtn");
    seconds(1.2);
    EXPECT_FALSE(on(kAnimalControls));
    EXPECT_EQ(logCount("Screen Disabled"), 1);
    EXPECT_EQ(errors(), "");
}

TEST_F(FreeRoamTest, EachHazardOfTheCourseFailsAndItsFinishCompletes) {
    struct Case {
        const char* site;
        double after;  // seconds from the touch to the panel
        bool completes;
    } cases[] = {{"GrassLeft", 0.1, false},
                 {"GrassRight", 0.1, false},
                 {"Puddle", 0.1, false},
                 {"Obstacle", 3.0, false},
                 {"Finish", 3.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        play();
        GameObject& site = obj(std::string(kCourse) + "/" + c.site);
        gpm().player->transform().setPosition(site.transform().position());
        seconds(c.after - 0.2);
        EXPECT_FALSE(on(kFailPanel) || on(kCompletePanel));
        seconds(0.4);
        EXPECT_EQ(on(kFailPanel), !c.completes);
        EXPECT_EQ(on(kCompletePanel), c.completes);
    }
}

// A hazard holds whoever touches it until the level ends, the stick pushed
// all the while: the hero on foot (his body is kinematic already), the goat
// he rides (its walk makes its body dynamic again) and a car he drives.
TEST_F(FreeRoamTest, AHazardHoldsTheHeroOnFootOnTheGoatAndInACar) {
    struct Case {
        const char* ride;
        float x;  // across the lane, where he heads down it at the sliding block
    } cases[] = {{"", 0.0f}, {kRide, 0.0f}, {"/Traffic/Car1", 4.0f}};
    for (const Case& c : cases) {
        const char* ride = c.ride;
        SCOPED_TRACE(*ride ? ride : "on foot");
        play();
        GameObject* mover = gpm().player.get();
        if (*ride) {
            getInto(ride);
            mover = &obj(ride);
        }
        // Down the lane at the sliding block, which sweeps it from side to side.
        const Transform& course = obj(kCourse).transform();
        mover->transform().setPosition(course.position() + glm::vec3(c.x, 0, 2));
        mover->transform().setRotation(course.rotation());
        seconds(0.1);
        // A touch stops the block's slide.
        const Animator& block = *obj(std::string(kCourse) + "/Obstacle").getComponent<Animator>();
        Input::get().holdAxis("Vertical", 1.0f);
        for (int i = 0; i < 400 && block.speed != 0.0f; ++i) seconds(0.02);
        ASSERT_EQ(block.speed, 0.0f) << "never touched the block";
        ASSERT_FALSE(on(kFailPanel));
        const glm::vec3 caught = mover->transform().position();
        seconds(1.5);
        EXPECT_LT(glm::length(mover->transform().position() - caught), 0.05f);
        seconds(1.0);
        EXPECT_LT(glm::length(mover->transform().position() - caught), 0.05f);
        seconds(0.6);
        EXPECT_TRUE(on(kFailPanel));
        Input::get().holdAxis("Vertical", 0.0f);
    }
}

// The course run clean by the stick, on foot from the level's start, on the
// goat from where it grazes and in a car: down the free side of the lane
// past the sliding block, the pole and the puddle, up beside the chained
// crate, and over the finish line, brushing no grass and touching no hazard.
TEST_F(FreeRoamTest, TheCourseIsRunCleanOnFootOnTheGoatAndInACar) {
    const std::string crate = std::string(kCourse) + "/Chain/Crate";
    for (const char* ride : {"", kRide, "/Traffic/Car1"}) {
        SCOPED_TRACE(*ride ? ride : "on foot");
        play();
        const Transform* mover = &gpm().player->transform();
        auto go = [&](float x, float z, float within, const std::function<bool()>& until = {}) {
            return *ride ? rideTo(ride, onCourse(x, z), within, until)
                         : walkTo(onCourse(x, z), within, until);
        };
        if (*ride) {
            getInto(ride);
            mover = &obj(ride).transform();
            if (std::string(ride) != kRide) {
                // A car from the street, set down in the park facing the course.
                obj(ride).transform().setPosition(onCourse(5, -20));
                obj(ride).transform().setRotation(obj(kCourse).transform().rotation());
                seconds(0.5);
            }
            ASSERT_TRUE(go(5, -14, 1.5f));
        }
        ASSERT_TRUE(go(5, -4, 1.0f));
        ASSERT_TRUE(go(5, 14, 1.0f));
        ASSERT_TRUE(go(3.9f, 22, *ride ? 1.0f : 0.25f));
        EXPECT_LT(apart(mover->position(), obj(crate).transform().position()), *ride ? 2.0f : 1.2f)
            << "up at the crate";
        // The finish line hides the HUD the moment it is crossed.
        ASSERT_TRUE(go(5, 34, 0.5f, [&] { return !on(kMainCanvas); })) << "over the finish";
        seconds(3.3);
        EXPECT_FALSE(on(kFailPanel));
        EXPECT_FALSE(GC::isLevelFail) << "the crate's chain held";
        EXPECT_TRUE(on(kCompletePanel));
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(FreeRoamTest, ThePoleRisesForThePlayerAndTheChainFailsWhenItSnaps) {
    play();
    Animator& pole = *obj(std::string(kCourse) + "/Pole").getComponent<Animator>();
    obj("/Walkers/Walker1")
        .transform()
        .setPosition(obj(std::string(kCourse) + "/Pole").transform().position() +
                     glm::vec3(0, 0, -2));
    seconds(0.2);
    EXPECT_FALSE(pole.getBool("goUp")) << "a walker only makes it log";
    gpm().player->transform().setPosition(
        obj(std::string(kCourse) + "/Pole").transform().position() + glm::vec3(0, 0, -2));
    seconds(0.2);
    EXPECT_TRUE(pole.getBool("goUp"));
    EXPECT_FALSE(on(kFailPanel));

    // A hard shove snaps the crate's chain.
    Rigidbody& crate = *obj(std::string(kCourse) + "/Chain/Crate").getComponent<Rigidbody>();
    crate.addForce(glm::vec3(0, 0, 200000.0f));
    seconds(0.2);
    EXPECT_TRUE(GC::isLevelFail);
    EXPECT_TRUE(on(kFailPanel));
}

// Getting on or off the goat and into or out of the truck dims the view for
// the swap but never blacks it out, and some camera draws it every frame.
TEST_F(FreeRoamTest, SwapsInAndOutOfARideNeverBlackOutTheView) {
    for (const char* ride : {kTruck, kRide}) {
        SCOPED_TRACE(ride);
        play();
        float darkest = 0.0f;
        int blind = 0;
        auto watch = [&](double s) {
            for (int i = 0, n = int(std::lround(s / Engine::kFixedStep)); i < n; ++i) {
                engine->frame(Engine::kFixedStep);
                darkest = std::max(darkest, ScreenFade::get().amount());
                blind += shown() == nullptr;
            }
        };
        gpm().player->transform().setPosition(obj(ride).transform().position() +
                                              glm::vec3(-1.5f, 0, 0));
        watch(0.2);
        press("/HUD/MainCanvas/EnterCarBtn");
        watch(3.5);
        ASSERT_EQ(obj(ride).tag(), "Player");
        press("/HUD/MainCanvas/ExitCarBtn");
        watch(3.5);
        EXPECT_EQ(shown(), camera("/MainCamera"));
        EXPECT_GT(darkest, 0.2f) << "the swap still shows as a dim";
        EXPECT_LT(darkest, 0.7f) << "the view went black";
        EXPECT_EQ(blind, 0) << "frames with no camera";
    }
}

}  // namespace
}  // namespace ct::test
