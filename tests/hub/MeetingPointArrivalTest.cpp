// The first meeting point of each story level, reached every way a player
// reaches it: walking, running, driving in, placed on it, standing on it when
// it comes on, or taking a car that stands on it. Each way starts the talk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "city/Traffic.h"
#include "mission/GamePlayFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace ct::test {
namespace {

// The order is tied to kWays in caseName, which is indexed by the numeric value of this enum. A
// new way needs its name at the same position there.
enum class Arrival { Walk, Run, Drive, Placed, StoodThere, TookACarStandingThere };

struct Case {
    int level;
    const char* site;
};

class MeetingPointArrivalTest : public GamePlayFixture,
                                public ::testing::WithParamInterface<std::tuple<Case, Arrival>> {
protected:
    // walkTo and driveTo leave the axes held at 0, and that is still a hold on the shared Input.
    // They are released here so that no stick position reaches the next test.
    void TearDown() override {
        Input::get().releaseAxis("Vertical");
        Input::get().releaseAxis("Horizontal");
        GamePlayFixture::TearDown();
    }
    // Runs whole fixed steps, rounded so that a quotient just under a whole number does not lose a
    // frame. It stops early once the talk is on, so the checks that follow see the state at its
    // opening.
    void seconds(double s) {
        for (long i = 0, n = std::lround(s / Engine::kFixedStep); i < n && !talking(); ++i)
            engine->frame(Engine::kFixedStep);
    }
    bool talking() { return on(kDialogBox); }
    // Pushes the stick towards `goal` as a player does (up is the way the
    // camera looks), `push` of the way, until he is in the middle or talking.
    void walkTo(const glm::vec3& goal, float push) {
        Input& in = Input::get();
        const Transform& hero = gpm().player->transform();
        // Gives up after 20 seconds of game time without failing here; the test's own check for
        // the talk reports a hero who never arrived.
        for (double t = 0; t < 20 && !talking(); t += Engine::kFixedStep) {
            glm::vec3 to = goal - hero.position();
            // Height is dropped, so a site a little above or below the hero's origin still counts
            // as reached.
            to.y = 0.0f;
            if (glm::length(to) < 0.2f) break;
            glm::vec3 f = obj("/MainCamera").transform().forward();
            f.y = 0.0f;
            f = glm::normalize(f);
            // Splits the wanted direction into the two stick axes. With the camera looking along
            // (0, 0, 1), right is (1, 0, 0), so a goal due +x at a push of 0.3 gives Horizontal
            // 0.3 and Vertical 0. It is worked out anew each frame because the camera may turn as
            // he moves.
            const glm::vec3 right(f.z, 0.0f, -f.x), d = glm::normalize(to) * push;
            in.holdAxis("Horizontal", glm::dot(d, right));
            in.holdAxis("Vertical", glm::dot(d, f));
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Horizontal", 0.0f);
        in.holdAxis("Vertical", 0.0f);
    }
    // Steers the car he drives at `goal` at a crawl.
    void driveTo(GameObject& car, const glm::vec3& goal) {
        Input& in = Input::get();
        for (double t = 0; t < 20 && !talking(); t += Engine::kFixedStep) {
            const Transform& c = car.transform();
            const glm::vec3 to = goal - c.position();
            if (glm::length(glm::vec2(to.x, to.z)) < 0.5f) break;
            const glm::vec2 f(c.forward().x, c.forward().z), d(to.x, to.z);
            // Signed angle from the car's nose to the goal, on the ground plane. Facing (0, 1)
            // with the goal at (1, 0), the cross term is -1 and the dot 0, so the angle is -90
            // degrees; the minus sign on the next line turns that into full right.
            const float angle = std::atan2(f.x * d.y - f.y * d.x, glm::dot(f, d));
            // Steering is proportional within 25 degrees and full beyond: a goal 10 degrees off
            // gives 0.4 of the stick.
            in.holdAxis("Horizontal", std::clamp(-angle / glm::radians(25.0f), -1.0f, 1.0f));
            const float speed = glm::length(car.getComponent<Rigidbody>()->velocity());
            // Throttle only below a speed of 4, otherwise the car coasts. That keeps it slow
            // enough to turn in towards the point.
            in.holdAxis("Vertical", speed < 4.0f ? 1.0f : 0.0f);
            engine->frame(Engine::kFixedStep);
        }
        in.holdAxis("Horizontal", 0.0f);
        in.holdAxis("Vertical", 0.0f);
    }
    // Takes whichever traffic car the search finds first, so the level must have at least one.
    // activeCar is set before enterCar, which is given no car of its own.
    GameObject& takeACar() {
        GameObject& car = engine->findObjectOfType<Traffic>()->gameObject();
        gpm().activeCar = &car;
        gpm().enterCar();
        return car;
    }
    void place(GameObject& o, const glm::vec3& at, const glm::vec3& facing) {
        o.transform().setPosition(at);
        o.transform().setRotation(math::lookRotation(facing));
        // One step with the new pose, so the scene has run with the object there before the test
        // goes on.
        engine->frame(Engine::kFixedStep);
    }
};

TEST_P(MeetingPointArrivalTest, TheTalkStarts) {
    const auto& [c, way] = GetParam();
    engine->prefs().setInt(GameConstants::tutorial, 1);
    start(c.level);
    const glm::vec3 site = obj(c.site).transform().position();
    const glm::vec3 east(1, 0, 0);
    GameObject& hero = *gpm().player;
    // Before the objective is confirmed and the point comes on.
    if (way == Arrival::StoodThere) place(hero, site, east);
    GameObject* car = nullptr;
    if (way == Arrival::TookACarStandingThere) {
        // Left standing on the spot; he steps away from it.
        car = &takeACar();
        place(*car, site, east);
        gpm().exitCar();
        // Ten units off, so the hero himself is clear of the point when it comes on and only the
        // car stands there.
        place(hero, site + east * 10.0f, east);
    }
    press(kObjOk);
    // Longer than the wait of about 1.5 seconds between closing the objective box and the HUD's
    // return, which DialogScriptTest measures.
    seconds(1.6);
    // A hero already on the spot may be talking by now, so these two checks hold only for the
    // other ways.
    if (way != Arrival::StoodThere) {
        ASSERT_TRUE(on(c.site));
        ASSERT_FALSE(talking()) << "not there yet";
    }
    switch (way) {
        case Arrival::Walk:
        case Arrival::Run:
            place(hero, site + east * 8.0f, -east);
            walkTo(site, way == Arrival::Walk ? 0.3f : 1.0f);
            break;
        case Arrival::Drive:
            car = &takeACar();
            // Starts 12 units to the west with its nose to the site, so driveTo has little
            // steering to do.
            place(*car, site - east * 12.0f, east);
            driveTo(*car, site);
            break;
        case Arrival::Placed:
            place(hero, site, east);
            break;
        case Arrival::StoodThere:
            break;
        case Arrival::TookACarStandingThere:
            // The car is handed to him directly instead of walking him back, so it is getting in,
            // not stepping onto the point, that has to start the talk.
            gpm().activeCar = car;
            gpm().enterCar();
            break;
    }
    seconds(3.0);
    EXPECT_TRUE(talking());
    EXPECT_EQ(gpm().objectiveCount, 3);
    // Asks for the point's own flag: a parent that was switched off would hide it too and let a
    // point left on pass.
    EXPECT_FALSE(onSelf(c.site));
    EXPECT_EQ(errors(), "");
}

// Test names must be unique and made of letters, digits and underscores. Level 2 on foot becomes
// Level2_Walk; each level appears in one Case only, so no two names clash.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Case, Arrival>>& p) {
    static const char* const kWays[] = {"Walk",   "Run",        "Drive",
                                        "Placed", "StoodThere", "TookACarStandingThere"};
    return "Level" + std::to_string(std::get<0>(p.param).level) + "_" +
           kWays[static_cast<int>(std::get<1>(p.param))];
}

// Seven sites times six ways give 42 tests. A further level needs only its Case here.
INSTANTIATE_TEST_SUITE_P(
    FirstMeetingPoints, MeetingPointArrivalTest,
    ::testing::Combine(
        ::testing::Values(Case{2, "/Mission/VinniePoint"}, Case{4, "/Mission/VinniePoint"},
                          Case{5, "/Mission/DonaldPoint"}, Case{6, "/Mission/DonaldPoint"},
                          Case{7, "/Mission/AlphonsePoint"}, Case{8, "/Mission/AlphonsePoint"},
                          Case{9, "/Mission/AlphonsePoint"}),
        ::testing::Values(Arrival::Walk, Arrival::Run, Arrival::Drive, Arrival::Placed,
                          Arrival::StoodThere, Arrival::TookACarStandingThere)),
    caseName);

}  // namespace
}  // namespace ct::test
