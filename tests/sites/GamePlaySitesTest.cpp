// The sites, the shop and the arsenal as the real GamePlay scene builds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cameras/MyLookAt.h"
#include "mission/GamePlayFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/MeshShape.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "sites/CoolDown.h"
#include "sites/DestinationPoint.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// Time passes here only when a test runs frames, so a helper that moves the hero also runs the
// simulation on before a test looks at the result.
class GamePlaySitesTest : public GamePlayFixture {
protected:
    Prefs& prefs() { return engine->prefs(); }
    // Turns seconds into a whole number of fixed steps, rounded to the nearest, and runs one frame
    // for each. A span shorter than half a step runs no frame at all.
    void seconds(double s) {
        for (long i = 0, n = std::lround(s / Engine::kFixedStep); i < n; ++i)
            engine->frame(Engine::kFixedStep);
    }
    // Sets the hero down on the site in one jump, crossing nothing on the way, then runs the
    // simulation briefly so the trigger can notice him. It moves the hero object only, so a car he
    // is driving has to be placed separately.
    void walkTo(const std::string& path) {
        gpm().player->transform().setPosition(obj(path).transform().position());
        seconds(0.02);
    }
    // Takes the hero out of a site's volume. A test that visits the same site again calls this in
    // between, so that the next visit is a new entry.
    void walkAway() {
        gpm().player->transform().setPosition(obj("/StartingPoints/Start2").transform().position());
        seconds(0.02);
    }
};

TEST_F(GamePlaySitesTest, EverySiteIsATaggedPointWithATriggerVolume) {
    start(2);
    struct Site {
        const char* path;
        const char* tag;
    } sites[] = {
        {"/Mission/VinniePoint", "dest"},
        {"/Mission/DonaldPoint", "dest"},
        {"/Mission/AlphonsePoint", "dest"},
        {"/Mission/Level1Phone", "dest"},
        {"/Mission/VinnieGarage", "Finish"},
        {"/Sites/GunStore", "store"},
        {"/Sites/Cash1", "cash"},
        {"/Sites/Cash2", "cash"},
        {"/Sites/Cash3", "cash"},
        {"/Sites/Cash4", "cash"},
        {"/Sites/Cash5", "cash"},
    };
    for (const Site& s : sites) {
        SCOPED_TRACE(s.path);
        GameObject& o = obj(s.path);
        EXPECT_EQ(o.tag(), s.tag);
        EXPECT_NE(o.getComponent<DestinationPoint>(), nullptr);
        Collider* volume = o.getComponent<Collider>();
        // Stops the test here if there is no collider, because the next line dereferences it.
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger());
    }
    // Both garages: a trigger bay whose door has its controller and a hidden door camera.
    for (const char* path : {"/Sites/CoolDownGarage", "/City/Garages/CoolDown2"}) {
        SCOPED_TRACE(path);
        GameObject& bay = obj(path);
        EXPECT_EQ(bay.tag(), "cooldown");
        ASSERT_NE(bay.getComponent<Collider>(), nullptr);
        EXPECT_TRUE(bay.getComponent<Collider>()->isTrigger());
        CoolDown* garage = bay.getComponent<CoolDown>();
        ASSERT_NE(garage, nullptr);
        ASSERT_NE(garage->doorAnim.get(), nullptr);
        EXPECT_NE(garage->doorAnim->getComponent<Animator>(), nullptr);
        ASSERT_NE(garage->doorCam.get(), nullptr);
        EXPECT_FALSE(garage->doorCam->activeSelf());
        EXPECT_NE(garage->doorCam->getComponent<Camera>(), nullptr);
    }
    // The arrow, the hero's parts, the guns and the stars.
    ASSERT_EQ(gpm().arrow.size(), 1u);
    EXPECT_NE(gpm().arrow[0]->getComponent<MyLookAt>(), nullptr);
    GameObject& hero = *gpm().player;
    EXPECT_NE(hero.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(hero.getComponent<Animator>(), nullptr);
    EXPECT_NE(hero.getComponent<ShooterManager>(), nullptr);
    ASSERT_EQ(gpm().Guns.size(), 5u);
    // Only the first four slots must carry a weapon. The fifth is the bare-handed one: with
    // activeGun at 5 the attack button shows the punch.
    for (int s = 0; s < 4; ++s)
        EXPECT_NE(gpm().Guns[size_t(s)]->getComponent<ShooterWeapon>(), nullptr) << s;
    EXPECT_EQ(gpm().gunImg.size(), 5u);
    ASSERT_EQ(gpm().stars.size(), 5u);
    for (auto& star : gpm().stars) EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(errors(), "");
}

// Level 2 as the hero plays it: the meeting point starts the talk, the
// parking spot at Roode's completes the level after 10 s.
TEST_F(GamePlaySitesTest, LevelTwoAdvancesWhenTheHeroReachesItsSites) {
    start(2);
    press(kObjOk);
    EXPECT_EQ(gpm().objectiveCount, 2);
    EXPECT_TRUE(on("/Mission/VinniePoint"));
    // The arrow must aim at the very object that was just switched on, hence the comparison of
    // addresses.
    EXPECT_EQ(gpm().arrow[0]->getComponent<MyLookAt>()->target.get(), &obj("/Mission/VinniePoint"));
    walkTo("/Mission/VinniePoint");
    EXPECT_EQ(gpm().objectiveCount, 3);
    EXPECT_TRUE(on(kDialogBox));
    EXPECT_EQ(dialog().dialogText->text, "Bobby: Hey cousin, how's business?");
    EXPECT_FALSE(onSelf("/Mission/VinniePoint"));
    // The car theft is the traffic's part; from the parking step on the sites lead.
    walkAway();
    // A known balance makes the reward readable: 50 before and 250 at the end means the level paid
    // 200.
    prefs().setInt(GC::currency, 50);
    // Puts the story at step 9 by hand; gameControl then runs the step that the count names, which
    // switches the parking spot on.
    gpm().objectiveCount = 9;
    gpm().gameControl();
    EXPECT_TRUE(on("/Mission/VinnieGarage"));
    walkTo("/Mission/VinnieGarage");
    // Brackets the 10 s wait. With the 0.02 s of walkTo the hero has stood there about 9.82 s
    // here, so the ring still shows; after 0.3 s more he is at about 10.12 s and it is gone. The
    // panel follows within another 1.3 s.
    seconds(9.8);
    EXPECT_TRUE(on("/HUD/MainCanvas/RadialProgressBar"));
    EXPECT_FALSE(on(kCompletePanel));
    seconds(0.3);
    EXPECT_FALSE(on("/HUD/MainCanvas/RadialProgressBar"));
    seconds(1.3);
    EXPECT_TRUE(on(kCompletePanel));
    EXPECT_EQ(pref(GC::currency), 250);
    EXPECT_EQ(pref(GC::unlockedLevels), 3);
    EXPECT_EQ(errors(), "");
}

// Standing anywhere on a meeting point's drawn disc starts its talk: the hero
// just inside the rim, on each side, fires the point.
TEST_F(GamePlaySitesTest, TheRimOfEachMeetingDiscFiresIt) {
    const char* points[] = {"/Mission/VinniePoint", "/Mission/DonaldPoint",
                            "/Mission/AlphonsePoint"};
    // Unit directions in the ground plane. The diagonal uses 0.7071 on both axes so that its
    // length is also about 1 and the hero lands on the same circle.
    const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7071f, 0, 0.7071f}};
    for (const char* path : points)
        for (const glm::vec3& side : sides) {
            SCOPED_TRACE(std::string(path) + " side " + std::to_string(side.x) + "," +
                         std::to_string(side.z));
            // Starts over for each of the 15 pairings of point and side, since a point that has
            // fired once may be spent for the next side.
            start(3);
            GameObject& point = obj(path);
            const MeshShape* disc = point.getComponent<MeshShape>();
            ASSERT_NE(disc, nullptr);
            // Half the disc's width less a margin of 0.05: a disc 3 wide puts the hero 1.45 from
            // its centre.
            const float rim = 0.5f * disc->size.x - 0.05f;
            // The hero must be elsewhere before the point is switched on, so that placing him at
            // the rim is what fires it.
            walkAway();
            point.setActive(true);
            gpm().player->transform().setPosition(point.transform().position() + side * rim);
            seconds(0.1);
            // Either sign counts as fired: the point has set its flag, or it has already switched
            // itself off.
            EXPECT_TRUE(point.getComponent<DestinationPoint>()->oneTimeCheck ||
                        !point.activeSelf());
        }
}

TEST_F(GamePlaySitesTest, CashPickupPaysAndDisappears) {
    start(3);
    // From a zero balance, the currency read afterwards is exactly what the pickup paid.
    prefs().setInt(GC::currency, 0);
    walkTo("/Sites/Cash1");
    EXPECT_GE(pref(GC::currency), 5);
    EXPECT_LE(pref(GC::currency), 20);
    // The pickup has to be gone from the scene, not merely inactive, while its neighbour stays.
    EXPECT_EQ(engine->find("/Sites/Cash1"), nullptr);
    EXPECT_NE(engine->find("/Sites/Cash2"), nullptr);
}

// The gun store: its question 1.2 s after the door, its buttons, the price of a pack.
TEST_F(GamePlaySitesTest, StoreEntranceOpensTheShopAndAPackCostsTwoHundred) {
    start(2);
    seconds(2.1);  // every gun owned from here
    // Exactly the price of one pack, so the first purchase leaves 0 and the second one has to be
    // refused.
    prefs().setInt(GC::currency, 200);
    walkTo("/Sites/GunStore");
    // About 1.12 s after arrival, still short of the 1.2 s delay; the further 0.2 s carries it
    // past.
    seconds(1.1);
    EXPECT_FALSE(on("/HUD/QuestionPanel"));
    seconds(0.2);
    EXPECT_TRUE(on("/HUD/QuestionPanel"));
    EXPECT_FALSE(on(kMinimap));
    press("/HUD/QuestionPanel/BulletsBtn");
    EXPECT_TRUE(on("/HUD/BulletStorePanel"));
    const int before = pref(GC::pistol);
    press("/HUD/BulletStorePanel/BuyHandgunBulletsBtn");
    EXPECT_EQ(pref(GC::currency), 0);
    EXPECT_EQ(pref(GC::pistol), gpm().Guns[0]->getComponent<ShooterWeapon>()->ammo + 92);
    // Guards the check above, which would also hold if the ammunition had already stood at that
    // total and the purchase had added nothing.
    EXPECT_NE(pref(GC::pistol), before);
    EXPECT_FALSE(on("/HUD/QuestionPanel"));
    EXPECT_FALSE(on("/HUD/BulletStorePanel"));
    EXPECT_TRUE(on(kMainCanvas));
    // Once more with nothing left: not enough, and closing it returns to play.
    walkAway();
    walkTo("/Sites/GunStore");
    seconds(1.3);
    press("/HUD/QuestionPanel/BulletsBtn");
    press("/HUD/BulletStorePanel/BuyHandgunBulletsBtn");
    EXPECT_TRUE(on("/HUD/NotEnoughPanel"));
    EXPECT_EQ(pref(GC::currency), 0);
    press("/HUD/NotEnoughPanel/CloseBtn");
    EXPECT_FALSE(on("/HUD/NotEnoughPanel"));
    EXPECT_FALSE(on("/HUD/QuestionPanel"));
    EXPECT_TRUE(on(kMainCanvas));
    // The gun shop's buttons and the way out.
    walkAway();
    walkTo("/Sites/GunStore");
    seconds(1.3);
    press("/HUD/QuestionPanel/GunsBtn");
    EXPECT_TRUE(on("/HUD/GunStorePanel"));
    press("/HUD/GunStorePanel/BuySMGBtn");  // owned already: nothing happens
    EXPECT_TRUE(on("/HUD/GunStorePanel"));
    press("/HUD/GunStorePanel/CloseBtn");
    press("/HUD/QuestionPanel/CloseBtn");
    EXPECT_FALSE(on("/HUD/QuestionPanel"));
    EXPECT_EQ(errors(), "");
}

TEST_F(GamePlaySitesTest, TenSecondsInTheGarageClearTheStars) {
    start(4);
    // Sets the count directly; handleStars then works out the stars from it, and 8 is enough to
    // light the third.
    GC::civilianDeadCount = 8;
    gpm().handleStars();
    EXPECT_TRUE(onSelf("/HUD/MainCanvas/Stars/Star3"));
    walkTo("/Sites/CoolDownGarage");
    Animator& door = *obj("/Sites/CoolDownGarage/Door").getComponent<Animator>();
    // The door shuts and its camera comes on at entry, within the short run inside walkTo, not at
    // the end of the wait.
    EXPECT_TRUE(door.getBool("closeDoor"));
    EXPECT_TRUE(onSelf("/Sites/CoolDownGarage/DoorCam"));
    seconds(10.1);
    seconds(1.3);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(onSelf("/HUD/MainCanvas/Stars/Star" + std::to_string(i))) << i;
    EXPECT_EQ(GC::policeCarMax, 0);
    // The door opens and the camera goes off later than the stars clear, so they get their own
    // wait.
    seconds(2.0);
    EXPECT_FALSE(door.getBool("closeDoor"));
    EXPECT_FALSE(onSelf("/Sites/CoolDownGarage/DoorCam"));
    EXPECT_EQ(errors(), "");
}

// The car he drives brings two colliders (its body and its trigger box),
// each reporting its stay every step; the ring still counts him once.
TEST_F(GamePlaySitesTest, ADrivenCarFillsTheCountdownAsFastAsTheHeroOnFoot) {
    struct Case {
        const char* site;
        bool driving;
    } cases[] = {{"/Sites/CoolDownGarage", false},
                 {"/Sites/CoolDownGarage", true},
                 {"/Mission/VinnieGarage", false},
                 {"/Mission/VinnieGarage", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + (c.driving ? " in the car" : " on foot"));
        start(2);
        press(kObjOk);
        seconds(2.1);
        gpm().objectiveCount = 9;  // the parking step: the spot at Roode's is on
        gpm().gameControl();
        ASSERT_TRUE(on("/Mission/VinnieGarage"));
        GameObject* comer = gpm().player.get();
        if (c.driving) {
            GameObject& car = obj("/Traffic/Car1");
            // The case depends on this: with a single collider the car could not show a stay being
            // counted twice.
            ASSERT_EQ(car.getComponentsInChildren<Collider>().size(), 2u);
            // Stands the hero 1.5 to the side of the car, near enough for the enter button to
            // work.
            comer->transform().setPosition(car.transform().position() + glm::vec3(-1.5f, 0, 0));
            seconds(0.2);
            press("/HUD/MainCanvas/EnterCarBtn");
            seconds(2.2);
            // Once he is in, the car itself carries the player's tag, so from here the car is what
            // must be moved to the site.
            ASSERT_EQ(car.tag(), "Player");
            comer = &car;
        }
        comer->transform().setPosition(obj(c.site).transform().position());
        seconds(4.0);
        // Four seconds of ten fill 0.40 of the ring. Counting both colliders would give about
        // 0.80, far outside the tolerance, which allows roughly a tenth of a second either way.
        EXPECT_NEAR(gpm().loadingBar->fillAmount, 0.40f, 0.011f);
    }
}

TEST_F(GamePlaySitesTest, WeaponButtonsPickTheOwnedGuns) {
    start(2);
    press(kObjOk);  // the HUD comes back with the first step
    seconds(2.1);
    press("/HUD/MainCanvas/PlayerControls/GunBtn");
    EXPECT_EQ(gpm().activeGun, 1);
    EXPECT_TRUE(onSelf("/Player/Guns/Handgun"));
    EXPECT_EQ(gpm().gunBtn->sprite, "handgun");
    EXPECT_EQ(gpm().attackBtn->sprite, "shoot");
    // Going back from gun 1 wraps round to 5, as activeGun counts from 1 while the Guns list is
    // indexed from 0.
    press("/HUD/MainCanvas/PlayerControls/PrevGunBtn");
    EXPECT_EQ(gpm().activeGun, 5);
    EXPECT_EQ(gpm().attackBtn->sprite, "punch");
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct::test
