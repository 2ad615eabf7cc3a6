#include <gtest/gtest.h>

#include "app/autoplay/LevelBotFixture.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/prefs/Prefs.h"

namespace ct::test {
namespace {

using GC = GameConstants;
using LevelBotShopTest = LevelBotFixture;

// Every gun emptied once the level has handed out its bullets.
void emptyTheGuns(GamePlayManager& gpm) {
    for (int g = 0; g < 4; ++g) {
        auto* w = gpm.Guns[size_t(g)]->getComponent<ShooterWeapon>();
        w->ammo = 0;
        w->reserveAmmo = 0;
    }
    gpm.ammoManager->updateTotalAmmo();
}

TEST_F(LevelBotShopTest, EmptyGunsAndCashInHandSendTheBotToTheStoreForBullets) {
    struct Case {
        int cash;
        const char* bought;  // nullptr: no trip
        int cashAfter;
        const char* gun;  // the gun that got the pack
    };
    const Case cases[] = {
        {1000, "buys bullets for the Assault Rifle ($800)", 200, "Assault Rifle"},
        {450, "buys bullets for the SMG ($400)", 50, "SMG"},
        {150, nullptr, 150, nullptr},  // not even a handgun pack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        begin(5);
        engine->prefs().setInt(GC::currency, c.cash);
        play(3, [] { return false; });  // the level's bullets come after 2 s
        emptyTheGuns(gpm());
        play(150, [&] { return said("back to the job") || said("Robert:"); });
        if (c.bought) {
            EXPECT_TRUE(said("heads for the gun store"));
            EXPECT_TRUE(said(c.bought));
            EXPECT_TRUE(said("stocked up: back to the job"));
            EXPECT_GT(gpm().ammoManager->weaponTotal(c.gun), 0);
        } else {
            EXPECT_FALSE(said("heads for the gun store"));
            EXPECT_TRUE(said("Robert:"));
        }
        EXPECT_EQ(engine->prefs().getInt(GC::currency, 0), c.cashAfter);
    }
}

}  // namespace
}  // namespace ct::test
