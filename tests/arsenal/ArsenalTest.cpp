/*
 * Drives the hub's weapon, ammunition, grenade and shop methods on a small scene and reads the
 * results back from what they change: preference records, scene objects, button pictures and log
 * lines. Most of the tables start each case through startCase, which wipes the store before the
 * hub is built and the owned guns are written. Gun state lives in two places, the weapon's clip
 * and reserve and the stored records, so many tests check both. The shop tests reuse the same
 * fixture and add the panels and the cash.
 */
#include <gtest/gtest.h>
#include <limits>

#include <functional>
#include <string>
#include <vector>

#include "support/HubFixture.h"

namespace ct::test {
namespace {

using GC = GameConstants;

// The position here is the slot number from zero, while the hub's cursor counts from one: SMG is
// slot 1 and cursor 2, Fists slot 4 and cursor 5. The names are also those of the objects under
// /Player/Guns, so they must match the scene.
const char* kSlotNames[] = {"Handgun", "SMG", "Shotgun", "Rifle", "Fists"};

class ArsenalTest : public HubFixture {
protected:
    // Slots are 0 to 3, in the order of the key list; the fists have no key and need none. There
    // is no bounds check, so a 4 here would read past the array.
    void own(const std::vector<int>& slots) {
        const std::string* keys[] = {&GC::pistol3, &GC::smg3, &GC::shotgun3, &GC::rifle3};
        for (int s : slots) prefs().setInt(*keys[s], 1);
    }
    // One case of a table: a fresh run and an empty store, the hub on
    // screen and `slots` owned.
    void startCase(const std::vector<int>& slots) {
        GC::restoreProgramStart();
        // The wipe has to come before own, or the guns just given would be lost with the rest of
        // the store.
        prefs().deleteAll();
        startHub();
        own(slots);
    }
    // The one gun object shown, or "none".
    std::string shown() {
        // More than one visible gun gives a joined name such as "Handgun+SMG", so a gun left
        // showing after a switch fails the comparison and is named in the message.
        std::string out = "none";
        for (const char* n : kSlotNames)
            if (on(std::string("/Player/Guns/") + n)) out = out == "none" ? n : out + "+" + n;
        return out;
    }
    // "nothing" means that no object is held at all, which differs from holding the Fists object.
    std::string held() {
        GameObject* h = shooter().heldObject();
        return h ? h->name() : "nothing";
    }
};

// Each press: which weapon is held and shown, the cursor after it and the
// button pictures. nextGun/prevGun read the cursor as the held slot.
TEST_F(ArsenalTest, NextAndPrevSkipUnownedGunsAndEndAtTheFists) {
    struct Press {
        const char* op;
        int cursor;
        const char* held;
        const char* gunSprite;
        const char* attackSprite;
        int attackId;  // -1: not set by this press
    };
    struct Case {
        const char* name;
        std::vector<int> owned;
        int start;
        std::vector<Press> presses;
    } cases[] = {
        {"handgun only alternates with the fists",
         {0},
         5,
         {{"next", 1, "Handgun", "handgun", "shoot", -1},
          {"next", 5, "Fists", "fists", "punch", 0},
          {"next", 1, "Handgun", "handgun", "shoot", 0}}},
        {"prev from the handgun goes to the fists and back",
         {0},
         1,
         {{"prev", 5, "Fists", "fists", "punch", 0},
          {"prev", 1, "Handgun", "handgun", "shoot", 0}}},
        {"every gun owned, rifle sets the attack animation",
         {0, 1, 2, 3},
         5,
         {{"next", 1, "Handgun", "handgun", "shoot", -1},
          {"next", 2, "SMG", "smg", "shoot", -1},
          {"next", 3, "Shotgun", "shotgun", "shoot", -1},
          {"next", 4, "Rifle", "rifle", "shoot", 1},
          {"next", 5, "Fists", "fists", "punch", 0},
          {"prev", 4, "Rifle", "rifle", "shoot", 1},
          {"prev", 3, "Shotgun", "shotgun", "shoot", 1}}},
        {"nothing owned: only the fists",
         {},
         5,
         {{"next", 5, "Fists", "fists", "punch", 0}, {"prev", 5, "Fists", "fists", "punch", 0}}},
        {"gap between owned guns",
         {1, 3},
         5,
         {{"next", 2, "SMG", "smg", "shoot", -1},
          {"next", 4, "Rifle", "rifle", "shoot", 1},
          {"prev", 2, "SMG", "smg", "shoot", 1},
          {"prev", 5, "Fists", "fists", "punch", 0}}},
    };
    // The gap case, traced: from 5 next wraps to 1, which is unowned, and stops at 2; next passes
    // 3 and stops at 4. Going back, prev passes 3 to reach 2, then passes 1 and wraps to 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.owned);
        gpm().activeGun = c.start;
        // The -1 is a marker that shows whether a press wrote the value. Once written it stays:
        // after the rifle has set 1, going back to the shotgun still reads 1, and only the fists
        // bring it to 0.
        heroAnim().setInteger("AttackID", -1);
        for (const Press& p : c.presses) {
            SCOPED_TRACE(std::string(p.op) + " to " + p.held);
            if (std::string(p.op) == "next")
                gpm().nextGun();
            else
                gpm().prevGun();
            EXPECT_EQ(gpm().activeGun, p.cursor);
            EXPECT_EQ(held(), p.held);
            // The fists object is shown like a gun when picked this way.
            EXPECT_EQ(shown(), p.held);
            EXPECT_EQ(sprite("/GunBtn"), p.gunSprite);
            EXPECT_EQ(sprite("/AttackBtn"), p.attackSprite);
            EXPECT_EQ(heroAnim().getInteger("AttackID"), p.attackId);
        }
        EXPECT_EQ(errors(), "");
    }
}

// changeGun reads the cursor as the slot to take next, so mixing it with
// nextGun takes the same gun twice; it leaves the button pictures alone.
TEST_F(ArsenalTest, ChangeGunCyclesWithItsOwnReadingOfTheCursor) {
    struct Press {
        const char* op;
        int cursor;
        const char* held;
        // Differs from held for the fists: changeGun holds them but shows no object, where nextGun
        // and prevGun show it.
        const char* shown;
    };
    struct Case {
        const char* name;
        std::vector<int> owned;
        int start;
        std::vector<Press> presses;
    } cases[] = {
        {"all owned from the scene start: fists first",
         {0, 1, 2, 3},
         5,
         {{"change", 1, "Fists", "none"},
          {"change", 2, "Handgun", "Handgun"},
          {"change", 3, "SMG", "SMG"},
          {"change", 4, "Shotgun", "Shotgun"},
          {"change", 5, "Rifle", "Rifle"},
          {"change", 1, "Fists", "none"}}},
        {"next then change takes the handgun again",
         {0},
         5,
         {{"next", 1, "Handgun", "Handgun"},
          {"change", 2, "Handgun", "Handgun"},
          {"change", 1, "Fists", "none"},
          {"change", 2, "Handgun", "Handgun"}}},
        {"unowned slots are skipped",
         {1},
         1,
         {{"change", 3, "SMG", "SMG"},
          {"change", 1, "Fists", "none"},
          {"change", 3, "SMG", "SMG"}}},
        {"a cursor past the fists does nothing",
         {0, 1, 2, 3},
         7,
         {{"change", 7, "nothing", "none"}}},
    };
    // The SMG-only case, traced: with the cursor at 1 the handgun is passed over, the SMG at 2 is
    // taken and the cursor moves on to 3. The next press passes 3 and 4, takes the fists at 5 and
    // wraps the cursor to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.owned);
        gpm().activeGun = c.start;
        for (const Press& p : c.presses) {
            SCOPED_TRACE(std::string(p.op) + " to " + p.held);
            // Read before the press, because the expected picture is whatever the button showed
            // until then; a nextGun earlier in the same case may have changed it.
            const std::string before = sprite("/GunBtn");
            if (std::string(p.op) == "next") {
                gpm().nextGun();
            } else {
                gpm().changeGun();
                EXPECT_EQ(sprite("/GunBtn"), before);
            }
            EXPECT_EQ(gpm().activeGun, p.cursor);
            EXPECT_EQ(held(), p.held);
            EXPECT_EQ(shown(), p.shown);
        }
    }
    // The rifle sets the attack animation, the fists clear it.
    GC::restoreProgramStart();
    startHub();
    own({3});
    // The cursor names the slot to take, so 4 gives the rifle on the first press and leaves 5, the
    // fists, for the second.
    gpm().activeGun = 4;
    gpm().changeGun();
    EXPECT_EQ(heroAnim().getInteger("AttackID"), 1);
    gpm().changeGun();
    EXPECT_EQ(heroAnim().getInteger("AttackID"), 0);
}

// A cursor set from outside the 1-5 range must not hang the weapon buttons.
TEST_F(ArsenalTest, OutOfRangeCursorRestartsTheCycle) {
    startHub();
    own({0});
    // Zero and 6 lie just outside the range at either end, the other two far outside it. Next
    // lands on 1 because the handgun is owned, and prev on 5.
    for (int bad : {0, 6, 100, -3}) {
        gpm().activeGun = bad;
        gpm().nextGun();
        EXPECT_EQ(gpm().activeGun, 1) << bad;
        // Set again because nextGun has already brought the cursor back into range.
        gpm().activeGun = bad;
        gpm().prevGun();
        EXPECT_EQ(gpm().activeGun, 5) << bad;
    }
}

TEST_F(ArsenalTest, TwoSecondsIntoTheSceneEveryGunIsOwnedWithTenThousandOnTop) {
    startHub();
    const std::string* owned[] = {&GC::pistol3, &GC::smg3, &GC::shotgun3, &GC::rifle3};
    const std::string* records[] = {&GC::pistol, &GC::smg, &GC::shotgun, &GC::rifle};
    const std::string* seconds2[] = {&GC::pistol2, &GC::smg2, &GC::shotgun2, &GC::rifle2};
    // The clips differ from the starting bullets below for the shotgun (6 and 8) and the rifle (20
    // and 25), so a record filled from the wrong one of the two is caught there.
    const int loaded[] = {8, 25, 6, 20};
    const int startBullets[] = {8, 25, 8, 25};
    // The two waits, 1.9 s and then 0.2 s, bracket the two-second mark. Before it the ownership
    // keys are still missing, which pref reports as -1.
    seconds(1.9);
    for (auto* k : owned) EXPECT_EQ(pref(*k), -1) << *k;
    seconds(0.2);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(kSlotNames[s]);
        EXPECT_EQ(pref(*owned[s]), 1);
        // The first record counts clip and reserve together, 8 + 10000 = 10008 for the handgun,
        // while the second one holds the starting bullets alone.
        EXPECT_EQ(pref(*records[s]), loaded[s] + 10000);
        EXPECT_EQ(pref(*seconds2[s]), startBullets[s]);
        ShooterWeapon& w = weapon(kSlotNames[s]);
        EXPECT_EQ(w.ammo, loaded[s]);  // the clip is not touched
        EXPECT_EQ(w.reserveAmmo, 10000);
    }
    // The hero's total covers the four guns: 59 rounds in the clips and four reserves of 10000, so
    // 40059.
    EXPECT_EQ(obj("/Player").getComponent<AmmoManager>()->totalAmmo(), 8 + 25 + 6 + 20 + 40000);
    EXPECT_EQ(errors(), "");
}

TEST_F(ArsenalTest, SaveAllAndSetAllAmmoRoundTripThroughTheSecondRecords) {
    startHub();
    // Four different values, zero among them, so that a record written for the wrong gun shows up.
    weapon("Handgun").ammo = 3;
    weapon("SMG").ammo = 11;
    weapon("Shotgun").ammo = 0;
    weapon("Rifle").ammo = 17;
    gpm().saveAllAmmo();
    EXPECT_EQ(pref(GC::pistol), 3);
    EXPECT_EQ(pref(GC::pistol2), 3);
    EXPECT_EQ(pref(GC::smg2), 11);
    EXPECT_EQ(pref(GC::shotgun), 0);
    EXPECT_EQ(pref(GC::rifle2), 17);
    // The clips are moved away from the saved values first; otherwise the checks after setAllAmmo
    // would pass even if it did nothing.
    weapon("Handgun").ammo = 8;
    weapon("Rifle").ammo = 1;
    gpm().setAllAmmo();
    EXPECT_EQ(weapon("Handgun").ammo, 3);
    EXPECT_EQ(weapon("Rifle").ammo, 17);
    // The manager's own count has to follow the restored clips, 3 + 11 + 0 + 17 = 31, without a
    // separate update from the caller.
    EXPECT_EQ(obj("/Player").getComponent<AmmoManager>()->totalLoaded(), 3 + 11 + 0 + 17);
    // No second record: the gun is emptied.
    prefs().deleteKey(GC::smg2);
    gpm().setAllAmmo();
    EXPECT_EQ(weapon("SMG").ammo, 0);
}

// A stored record at the top of the int range once wrapped when bullets were added and saved
// -2147473649; the records stay within their bounds instead.
TEST_F(ArsenalTest, AmmunitionAtTheTopOfItsRangeStaysThere) {
    startHub();
    for (const std::string* k : {&GC::pistol2, &GC::smg2, &GC::shotgun2, &GC::rifle2})
        prefs().setInt(*k, std::numeric_limits<int>::max());
    // Loads the clips from the second records, so the huge stored value has to arrive in the
    // weapon as maxAmmo.
    gpm().setAllAmmo();
    EXPECT_EQ(weapon("Handgun").ammo, GC::maxAmmo);
    // A different method from setAllAmmo above: this one adds bullets and writes the first
    // records. The guns are already at the limit, so the sum must stop at maxAmmo.
    gpm().setAllAmmos();
    for (const std::string* k : {&GC::pistol, &GC::smg, &GC::shotgun, &GC::rifle})
        EXPECT_EQ(pref(*k), GC::maxAmmo) << *k;
    EXPECT_EQ(errors(), "");
}

TEST_F(ArsenalTest, DiagnosticButtonLogsAndAddsTwentyFiveRifleBullets) {
    startHub();
    gpm().WTF();
    // The 25 bullets count in the record, 20 + 25 = 45, but the clip stays at 20.
    EXPECT_EQ(pref(GC::rifle), 20 + 25);
    EXPECT_EQ(weapon("Rifle").ammo, 20);
    std::vector<std::string> lines;
    // Other log lines are passed over; what is compared is the three expected texts, their order
    // and that none comes twice.
    for (auto& l : engine->log().lines())
        if (l.text == "1" || l.text == "7" || l.text == "last") lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "7", "last"}));
}

TEST_F(ArsenalTest, SecondGrenadeWaitsForResetThrow) {
    startHub();
    gpm().throwGrenade();
    EXPECT_TRUE(heroAnim().getBool("isThrow"));
    EXPECT_TRUE(GC::grenadeCheck);
    // Cleared by hand while grenadeCheck is still set, so that a second throw that got through
    // would be seen turning it on again.
    heroAnim().setBool("isThrow", false);
    gpm().throwGrenade();
    EXPECT_FALSE(heroAnim().getBool("isThrow"));  // refused
    // Put back by hand so that the next check shows resetThrow itself clearing it, along with
    // grenadeCheck.
    heroAnim().setBool("isThrow", true);
    gpm().resetThrow();
    EXPECT_FALSE(heroAnim().getBool("isThrow"));
    EXPECT_FALSE(GC::grenadeCheck);
    gpm().throwGrenade();
    EXPECT_TRUE(heroAnim().getBool("isThrow"));
}

TEST_F(ArsenalTest, AimButtonSetsAlwaysAim) {
    startHub();
    gpm().toggleAiming(true);
    EXPECT_TRUE(shooter().alwaysAim);
    gpm().toggleAiming(false);
    EXPECT_FALSE(shooter().alwaysAim);
}

// A hero built without the shooter parts: an error line naming the field,
// the game goes on.
TEST_F(ArsenalTest, HeroWithoutShooterPartsIsAnErrorLineNamingTheField) {
    std::string scene = hubScene();
    const std::string parts = R"({"type": "AmmoManager"}, {"type": "Animator"},
    {"type": "ShooterManager", "rightHand": "/Player/Guns"})";
    // The text in parts must match the hub scene's character for character, line break and indent
    // included. If it is not found, find returns npos and replace throws std::out_of_range, so a
    // change to the scene's hero has to be repeated here.
    scene.replace(scene.find(parts), parts.size(), R"({"type": "AmmoManager"})");
    loadScene(scene);
    engine->frame(0.0);
    own({0});
    // Both calls go through the engine's invoke rather than straight to the hub, and a frame is
    // run before the log is read.
    engine->invoke(gpm(), "nextGun", 0.0f);
    engine->invoke(gpm(), "throwGrenade", 0.0f);
    engine->frame(0.02);
    const std::string e = errors();
    EXPECT_NE(e.find("GamePlayManager.player (no ShooterManager)"), std::string::npos) << e;
    EXPECT_NE(e.find("GamePlayManager.player (no Animator)"), std::string::npos) << e;
    // The failed throw must not leave the flag set, since a set flag refuses further throws until
    // resetThrow.
    EXPECT_FALSE(GC::grenadeCheck);
}

// ---- the shop ------------------------------------------------------------------

struct ShopCase {
    const char* name;
    std::vector<int> owned;
    int cash;
    // The purchase as a call on the hub, so that gun and bullet buys fit in one table.
    std::function<void(GamePlayManager&)> buy;
    int cashAfter;
    // Panels after the buy; the question and the buy's own panel were open.
    bool question, gunStore, bulletStore, store, notEnough;
    const std::string* record;  // nullptr: no record written
    // Clip plus bought bullets: a handgun pack gives 8 + 92 = 100. Ignored when record is null.
    int recordAfter;
};

class ShopTest : public ArsenalTest {
protected:
    // Both store panels are opened so that a row can tell which one the buy closed. /StorePanel is
    // left alone, so finding it open afterwards means that the buy opened it.
    void openShop() {
        gpm().toggleQuestionPanel(true);
        gpm().toggleGunStorePanel(true);
        gpm().toggleBulletStorePanel(true);
    }
};

TEST_F(ShopTest, BuysFollowThePriceTableAndNeverTakeCashBelowZero) {
    auto bullets = [](int v) { return [v](GamePlayManager& g) { g.buyThisBullets(v); }; };
    auto gun = [](int v) { return [v](GamePlayManager& g) { g.buyThisGun(v); }; };
    // Four outcomes recur. A paid buy closes the question and its own panel. Too little cash
    // closes the buy's own panel and opens the not-enough one, with the question still open. A
    // pack for an unowned gun opens the store panel and closes nothing. A number that is not sold,
    // or a gun already owned, changes nothing. Prices are tested at their edge: 199 fails and 200
    // leaves 0.
    const ShopCase cases[] = {
        {"handgun pack with 199",
         {0},
         199,
         bullets(1),
         199,
         true,
         true,
         false,
         false,
         true,
         nullptr,
         0},
        {"handgun pack with 200",
         {0},
         200,
         bullets(1),
         0,
         false,
         true,
         false,
         false,
         false,
         &GC::pistol,
         8 + 92},
        {"smg pack", {1}, 450, bullets(2), 50, false, true, false, false, false, &GC::smg, 25 + 75},
        {"shotgun pack",
         {2},
         600,
         bullets(3),
         0,
         false,
         true,
         false,
         false,
         false,
         &GC::shotgun,
         6 + 92},
        {"rifle pack with 799",
         {3},
         799,
         bullets(4),
         799,
         true,
         true,
         false,
         false,
         true,
         nullptr,
         0},
        {"rifle pack",
         {3},
         1000,
         bullets(4),
         200,
         false,
         true,
         false,
         false,
         false,
         &GC::rifle,
         20 + 75},
        {"pack for an unowned gun",
         {},
         5000,
         bullets(2),
         5000,
         true,
         true,
         true,
         true,
         false,
         nullptr,
         0},
        {"pack number 0",
         {0, 1, 2, 3},
         5000,
         bullets(0),
         5000,
         true,
         true,
         true,
         false,
         false,
         nullptr,
         0},
        {"pack number 5",
         {0, 1, 2, 3},
         5000,
         bullets(5),
         5000,
         true,
         true,
         true,
         false,
         false,
         nullptr,
         0},
        {"handgun with 299", {}, 299, gun(1), 299, true, false, true, false, true, nullptr, 0},
        {"handgun with 300",
         {},
         300,
         gun(1),
         0,
         false,
         false,
         true,
         false,
         false,
         &GC::pistol,
         8 + 8},
        {"smg with 700",
         {},
         1000,
         gun(2),
         300,
         false,
         false,
         true,
         false,
         false,
         &GC::smg,
         25 + 25},
        {"smg already owned", {1}, 1000, gun(2), 1000, true, true, true, false, false, nullptr, 0},
        {"shotgun is not sold", {}, 5000, gun(3), 5000, true, true, true, false, false, nullptr, 0},
        {"rifle is not sold", {}, 5000, gun(4), 5000, true, true, true, false, false, nullptr, 0},
        {"gun number 0", {}, 5000, gun(0), 5000, true, true, true, false, false, nullptr, 0},
    };
    for (const ShopCase& c : cases) {
        SCOPED_TRACE(c.name);
        startCase(c.owned);
        prefs().setInt(GC::currency, c.cash);
        // Saved up front because the disk copy is compared for refused buys too, and those need
        // not write anything: with 199 in hand the file must still say 199.
        prefs().save();
        openShop();
        c.buy(gpm());
        EXPECT_EQ(pref(GC::currency), c.cashAfter);
        EXPECT_EQ(savedPref(GC::currency), c.cashAfter);  // on disk at once
        EXPECT_EQ(on("/QuestionPanel"), c.question);
        EXPECT_EQ(on("/GunStorePanel"), c.gunStore);
        EXPECT_EQ(on("/BulletStorePanel"), c.bulletStore);
        EXPECT_EQ(on("/StorePanel"), c.store);
        EXPECT_EQ(on("/NotEnoughPanel"), c.notEnough);
        // The HUD comes back exactly when the question panel closes.
        EXPECT_EQ(on("/Minimap"), !c.question);
        EXPECT_EQ(on("/MainCanvas"), !c.question);
        if (c.record) {
            EXPECT_EQ(pref(*c.record), c.recordAfter);
            EXPECT_EQ(savedPref(*c.record), c.recordAfter);
        }
        // The other guns' first records must stay unwritten, which reads as -1. Keys are compared
        // by address, so record has to point at the GameConstants member itself and not at a copy
        // of its text.
        for (const std::string* k : {&GC::pistol, &GC::smg, &GC::shotgun, &GC::rifle})
            if (k != c.record) {
                EXPECT_EQ(pref(*k), -1) << *k;
            }
        EXPECT_GE(pref(GC::currency), 0);
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(ShopTest, BoughtGunIsOwnedAndItsBulletsCanBeFired) {
    startHub();
    prefs().setInt(GC::currency, 300);
    gpm().buyThisGun(1);
    EXPECT_EQ(pref(GC::pistol3), 1);
    EXPECT_EQ(savedPref(GC::pistol3), 1);
    EXPECT_EQ(weapon("Handgun").ammo, 8);
    // The purchase goes to the reserve: the clip keeps its 8 and another 8 lie behind it, which
    // matches the 8 + 8 in the price table.
    EXPECT_EQ(weapon("Handgun").reserveAmmo, 8);
    // From the fists the next press wraps to slot 1, so the handgun is held only if the purchase
    // made it owned.
    gpm().activeGun = 5;
    gpm().nextGun();
    EXPECT_EQ(shooter().heldObject(), &obj("/Player/Guns/Handgun"));
}

TEST_F(ShopTest, ClosingNotEnoughAlsoClosesTheQuestion) {
    startHub();
    openShop();
    gpm().toggleNotEnoughPanel(true);
    EXPECT_TRUE(on("/NotEnoughPanel"));
    // Opening the not-enough panel leaves the question open beneath it; closing it takes both away
    // and brings the HUD back.
    EXPECT_TRUE(on("/QuestionPanel"));
    gpm().toggleNotEnoughPanel(false);
    EXPECT_FALSE(on("/NotEnoughPanel"));
    EXPECT_FALSE(on("/QuestionPanel"));
    EXPECT_TRUE(on("/Minimap"));
    EXPECT_TRUE(on("/MainCanvas"));
    // Pairs each panel's path with a pointer to its toggle method, so the three are tried both
    // ways by the same lines.
    for (auto [path, toggle] : std::vector<std::pair<std::string, void (GamePlayManager::*)(bool)>>{
             {"/StorePanel", &GamePlayManager::toggleStorePanel},
             {"/GunStorePanel", &GamePlayManager::toggleGunStorePanel},
             {"/BulletStorePanel", &GamePlayManager::toggleBulletStorePanel}}) {
        (gpm().*toggle)(true);
        EXPECT_TRUE(on(path)) << path;
        (gpm().*toggle)(false);
        EXPECT_FALSE(on(path)) << path;
    }
}

}  // namespace
}  // namespace ct::test
