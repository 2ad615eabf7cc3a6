#include <gtest/gtest.h>

#include <string>

#include "mission/GamePlayManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcuts.h"
#include "state/GameConstants.h"
#include "support/GamePlaySceneFixture.h"

namespace ct {
namespace {

using GC = GameConstants;

// The real HUD's gun row as a player at the keyboard sees it: which slots
// show, and which one is lit as the one in hand.
class GunRowTest : public test::GamePlaySceneFixture {
protected:
    GamePlayManager& hub() { return *engine->findObjectOfType<GamePlayManager>(); }
    // "-" hidden, "o" owned, "*" in hand; slots Handgun SMG Shotgun Rifle Fists.
    std::string row() {
        static const char* names[] = {"Handgun", "SMG", "Shotgun", "Rifle", "Fists"};
        std::string out;
        for (const char* n : names) {
            GameObject& slot = obj(std::string("/HUD/MainCanvas/PlayerControls/GunRow/") + n);
            if (!slot.activeInHierarchy()) {
                out += '-';
                continue;
            }
            const float alpha = slot.getComponent<Image>()->color.a;
            out += alpha > 0.9f ? '*' : 'o';
        }
        return out;
    }
    void playFrom(int level) {
        engine->prefs().setInt(GC::tutorial, 1);
        start(level);
        ASSERT_TRUE(KeyShortcuts::press("return"));  // the objective box
        // The HUD comes back as the box fades out.
        for (int i = 0; i < 600 && !obj("/HUD/MainCanvas/PlayerControls").activeInHierarchy(); ++i)
            engine->frame();
        engine->frame();
        ASSERT_TRUE(obj("/HUD/MainCanvas/PlayerControls").activeInHierarchy());
    }
};

TEST_F(GunRowTest, TheRowShowsTheGunsHeOwnsAndLightsTheOneInHand) {
    playFrom(2);
    EXPECT_EQ(row(), "----*") << "a first run: bare fists until the arsenal is handed out";
    engine->runSeconds(2.1);
    EXPECT_EQ(row(), "oooo*") << "all four guns owned two seconds in";
    ASSERT_TRUE(KeyShortcuts::press("r"));
    engine->frame();
    EXPECT_EQ(row(), "*oooo");
    ASSERT_TRUE(KeyShortcuts::press("r"));
    engine->frame();
    EXPECT_EQ(row(), "o*ooo");
    ASSERT_TRUE(KeyShortcuts::press("q"));
    ASSERT_TRUE(KeyShortcuts::press("q"));
    engine->frame();
    EXPECT_EQ(row(), "oooo*");
    EXPECT_EQ(errors(), "");
}

TEST_F(GunRowTest, GunsOwnedFromAnEarlierRunShowAtOnce) {
    engine->prefs().setInt(GC::smg3, 1);
    engine->prefs().setInt(GC::pistol3, 1);
    playFrom(2);
    EXPECT_EQ(row(), "oo--*");
    EXPECT_EQ(errors(), "");
}

}  // namespace
}  // namespace ct
