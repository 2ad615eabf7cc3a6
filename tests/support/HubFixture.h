/*
 * Sets up a hub scene with its preferences in a temporary directory, and gives tests short ways to
 * move time and read the result. Set-up creates the directory before the engine, since the engine
 * takes its data path from the config when it is built. A test then calls startHub, optionally
 * with more objects, and the lookups work on the scene loaded last. Time passes only through
 * frames the test asks for, so checks fall on known steps.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "support/RunStateFixture.h"

namespace ct::test {

// A small gameplay scene: the hub with only what the arsenal, the sites and
// the wanted level reach, a hero with a kinematic body, four guns and fists.
// `extra` adds objects (sites) to the scene.
class HubFixture : public RunStateFixture {
protected:
    // Preferences on disk, so that tests can tell saved from only set.
    void SetUp() override {
        // A writable array, because mkdtemp replaces the six X characters in place with the name
        // it made.
        char dir[] = "/tmp/ct_hub_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dataDir_ = dir;
        // Must come before the base SetUp, which builds the engine from this config.
        config.dataDir = dataDir_;
        RunStateFixture::SetUp();
    }
    void TearDown() override {
        // The engine goes first, so that it no longer uses the directory when that is deleted.
        RunStateFixture::TearDown();
        std::filesystem::remove_all(dataDir_);
    }
    // The value as the file on disk holds it (-1 when absent).
    int savedPref(const std::string& key) {
        // Opens the file a second time, apart from the engine's own copy, so a value that was set
        // but not saved does not show up here.
        auto disk = Prefs::open(engine->prefs().file(), engine->log());
        return disk->getInt(key, -1);
    }

    // The extra text lands inside the object list right after the last hub object, so it must be
    // empty or start with a comma. Paths in it can name hub objects, as the sites do with "/Hub".
    // The hero starts at z = -50 so that a site at the origin is not touched before a test moves
    // him. The shotgun (6 of 8) and the rifle (20 of 25) start with clips that are not full, the
    // other two guns with full ones.
    static std::string hubScene(const std::string& extra = "") {
        return R"({"name": "Hub", "objects": [
  {"name": "Hub", "components": [{"type": "GamePlayManager",
    "player": "/Player", "mainCanvas": "/MainCanvas", "minimap": "/Minimap",
    "storePanel": "/StorePanel", "notEnoughPanel": "/NotEnoughPanel", "questionPanel": "/QuestionPanel",
    "gunStorePanel": "/GunStorePanel", "bulletStorePanel": "/BulletStorePanel",
    "levelFailPanel": "/FailPanel", "nextBtn": "/NextBtn", "levelCompletePanel": "/CompletePanel", "rateUsPanel": "/RatePanel",
    "dialogScript": "/Dialog", "arrow": ["/Arrow", "/Arrow2"],
    "radialProgressBar": "/Radial", "loadingBar": "/Radial/Bar", "health": "/Health",
    "policeParentObj": "/Police",
    "stars": ["/Stars/S1", "/Stars/S2", "/Stars/S3", "/Stars/S4", "/Stars/S5"],
    "Guns": ["/Player/Guns/Handgun", "/Player/Guns/SMG", "/Player/Guns/Shotgun",
             "/Player/Guns/Rifle", "/Player/Guns/Fists"],
    "gunImg": ["handgun", "smg", "shotgun", "rifle", "fists"],
    "gunBtn": "/GunBtn", "attackBtn": "/AttackBtn", "punch": "punch", "shoot": "shoot",
    "playerCash": "/Cash", "civilianDeathSound": "/DeathSound"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0, -50], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
    {"type": "AmmoManager"}, {"type": "Animator"},
    {"type": "ShooterManager", "rightHand": "/Player/Guns"}],
   "children": [{"name": "Guns", "children": [
     {"name": "Handgun", "active": false, "components": [{"type": "ShooterWeapon", "ammo": 8, "clipSize": 8}]},
     {"name": "SMG", "active": false, "components": [{"type": "ShooterWeapon", "ammo": 25, "clipSize": 25}]},
     {"name": "Shotgun", "active": false, "components": [{"type": "ShooterWeapon", "ammo": 6, "clipSize": 8}]},
     {"name": "Rifle", "active": false, "components": [{"type": "ShooterWeapon", "ammo": 20, "clipSize": 25}]},
     {"name": "Fists", "active": false}]}]},
  {"name": "MainCanvas"}, {"name": "Minimap"}, {"name": "NextBtn"},
  {"name": "StorePanel", "active": false}, {"name": "NotEnoughPanel", "active": false},
  {"name": "QuestionPanel", "active": false}, {"name": "GunStorePanel", "active": false},
  {"name": "BulletStorePanel", "active": false}, {"name": "FailPanel", "active": false},
  {"name": "CompletePanel", "active": false}, {"name": "RatePanel", "active": false},
  {"name": "Dialog", "components": [{"type": "DialogScript", "gpm": "/Hub", "dialogText": "/DialogBox/Text",
    "dialogBox": "/DialogBox", "objText": "/ObjBox/Text", "objBox": "/ObjBox",
    "objOkBtn": "/ObjBox", "dialogOkBtn": "/DialogBox"}]},
  {"name": "DialogBox", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "ObjBox", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
  {"name": "Arrow", "active": false, "components": [{"type": "MyLookAt"}]},
  {"name": "Arrow2", "active": false, "components": [{"type": "MyLookAt"}]},
  {"name": "Radial", "active": false, "children": [
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.0}]}]},
  {"name": "Health", "components": [{"type": "Slider", "maxValue": 100, "value": 100}]},
  {"name": "Police", "tag": "system"},
  {"name": "Stars", "children": [{"name": "S1", "active": false}, {"name": "S2", "active": false},
    {"name": "S3", "active": false}, {"name": "S4", "active": false}, {"name": "S5", "active": false}]},
  {"name": "GunBtn", "components": [{"type": "Image", "sprite": "fists"}]},
  {"name": "AttackBtn", "components": [{"type": "Image", "sprite": "punch"}]},
  {"name": "Cash", "components": [{"type": "Text"}]},
  {"name": "DeathSound", "components": [{"type": "AudioSource"}]})" +
               extra + "]}";
    }

    // Loads the hub scene and runs its scene start.
    void startHub(const std::string& extra = "") {
        loadScene(hubScene(extra));
        // loadScene has already spent one frame on the swap; this second one runs the scene start.
        // Both have zero length, so no game time has passed when the test begins. May be called
        // again in one test to start over with a new scene.
        engine->frame(0.0);
    }

    // Looked up on every call, so it follows a reload; a reference kept from before another
    // startHub must not be used. Needs a loaded hub.
    GamePlayManager& gpm() { return *engine->findObjectOfType<GamePlayManager>(); }
    Prefs& prefs() { return engine->prefs(); }
    // The value the engine holds now, saved or not; compare with savedPref to tell the two apart.
    int pref(const std::string& key, int def = -1) { return engine->prefs().getInt(key, def); }
    // Reads the object's own flag, so a child of a hidden parent can still count as on.
    bool on(const std::string& path) { return obj(path).activeSelf(); }
    Animator& heroAnim() { return *obj("/Player").getComponent<Animator>(); }
    ShooterManager& shooter() { return *obj("/Player").getComponent<ShooterManager>(); }
    // Takes the name of one of the four guns; Fists has no ShooterWeapon to return.
    ShooterWeapon& weapon(const std::string& name) {
        return *obj("/Player/Guns/" + name).getComponent<ShooterWeapon>();
    }
    std::string sprite(const std::string& path) { return obj(path).getComponent<Image>()->sprite; }
    // The ring's fill from 0 to 1; the scene starts it at 0.
    float fill() { return obj("/Radial/Bar").getComponent<Image>()->fillAmount; }
    // Physics steps of game time, one frame each.
    void steps(int n) {
        // Each frame lasts exactly one fixed step, which keeps frames and physics in pace.
        for (int i = 0; i < n; ++i) engine->frame(Engine::kFixedStep);
    }
    // Rounds to the nearest whole step, because a division that lands just under a whole number
    // would lose a step if cut off. With a step of 0.02 s, 4.9 s would be 245 frames and 0.25 s,
    // or 12.5 steps, would be 13.
    void seconds(double s) { steps(static_cast<int>(std::lround(s / Engine::kFixedStep))); }

private:
    // Filled only once the directory exists; TearDown deletes everything under it.
    std::string dataDir_;
};

}  // namespace ct::test
