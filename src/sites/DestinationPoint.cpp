/*
 * Gives a mission point its behaviour according to its object's tag. Trigger entry handles what
 * happens at once, such as cash, the store, arrival or leaving the course, while trigger stay
 * fills the countdown ring and then completes the level, starts a cool-down or gives the next
 * instruction. Solid contact drives the sand, stone and roller objects. oneTimeCheck marks a point
 * as spent, and delayed steps are reached by the names registered in reflect.
 */
#include "sites/DestinationPoint.h"

#include <string>

#include "cameras/MyLookAt.h"
#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/prefs/Prefs.h"
#include "sites/RadialCountdown.h"
#include "sites/SiteFade.h"
#include "state/GameConstants.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

namespace {

bool isPlayer(const GameObject& o) { return o.compareTag(tags::Player); }

// The contact timer grows by itself every step until it reaches this.
constexpr float kContactDone = 6.0f;

}  // namespace

void DestinationPoint::reflect(TypeBuilder<DestinationPoint>& t) {
    t.field("gpm", &DestinationPoint::gpm)
        .field("nextDestination", &DestinationPoint::nextDestination)
        .field("objHide", &DestinationPoint::objHide)
        .field("oneTimeCheck", &DestinationPoint::oneTimeCheck)
        .field("completeTimeCheck", &DestinationPoint::completeTimeCheck)
        .field("radialBarCheck", &DestinationPoint::radialBarCheck)
        .field("countdown", &DestinationPoint::countdown)
        .method("startFade", &DestinationPoint::startFade)
        .method("showStore", &DestinationPoint::showStore)
        .method("startCoolDown", &DestinationPoint::startCoolDown)
        .method("openDoor", &DestinationPoint::openDoor)
        .method("level3DumpTruck", &DestinationPoint::level3DumpTruck)
        .method("Complete", &DestinationPoint::Complete)
        .method("Fail", &DestinationPoint::Fail);
}

bool DestinationPoint::tagged(Tag tag) const { return gameObject().compareTag(tag); }

void DestinationPoint::awake() {
    gpm = engine().findObjectOfType<GamePlayManager>();
    // Objects with these tags use this component without being a place to go, so they leave the
    // arrows alone.
    if (tagged(tags::Player) || tagged(tags::Water)) return;
    // The point woken last leads every direction arrow (cash aside).
    const auto& arrows = gpm->arrow;
    for (size_t i = 0; i < arrows.size(); ++i) {
        auto* look = arrows[i]->getComponent<MyLookAt>();
        // Tested before the cash case, so a missing MyLookAt is reported whichever kind of point
        // wakes.
        if (!look)
            throw MissingReference("GamePlayManager",
                                   "arrow[" + std::to_string(i) + "] (no MyLookAt)");
        // Cash (dropped by a walker run down, or in a fight) is nowhere the
        // level sends him; taking the arrow, it left it on nothing once picked up.
        if (tagged(tags::cash)) continue;
        look->pointAt(gameObject());
    }
}

// Advances the ring by one stay and runs done() in the step that fills it. The point is then
// marked spent, so done() runs once even if the player stays inside.
void DestinationPoint::radialStep(const std::function<void()>& done) {
    // A spent point's ring was marked done when it completed.
    if (oneTimeCheck || !fillRadialBar(*gpm, radialBarCheck, stayCounted_)) return;
    done();
    oneTimeCheck = true;
}

// On a cool-down point nextDestination is the door; on a roller it is the object to switch on.
void DestinationPoint::setDoorClosed(bool closed) {
    auto* door = nextDestination->getComponent<Animator>();
    if (!door) throw MissingReference("DestinationPoint", "nextDestination (no Animator)");
    door->setBool("closeDoor", closed);
}

void DestinationPoint::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (oneTimeCheck) return;
    // This comes before the player test because the collider that counts here is one named
    // "hitBox", whatever its tag.
    if (tagged(tags::boss2) && o.name() == "hitBox") {
        gpm->civilianDeathSound->play();
        GC::enemyDeadCount += 1;
        oneTimeCheck = true;
        auto* anim = getComponent<Animator>();
        if (!anim) throw MissingReference("DestinationPoint", "own object (no Animator)");
        anim->setBool("isDead", true);
        return;
    }
    if (!isPlayer(o)) return;
    if (tagged(tags::cooldown)) {
        // Not marked fired: the stay rule runs the countdown next.
        setDoorClosed(true);
        objHide->setActive(true);
    } else if (tagged(tags::cash)) {
        Prefs& prefs = engine().prefs();
        // Adds a random 5 to 20, so a balance of 100 becomes 105 to 120. The saturating sum stops
        // at the integer limit instead of wrapping to a negative balance.
        prefs.setInt(GC::currency, math::saturatingAdd(prefs.getInt(GC::currency, 0),
                                                       engine().random().rangeInclusive(5, 20)));
        prefs.save();
        // Keeps another entry from paying twice while the object still exists.
        oneTimeCheck = true;
        engine().destroy(&gameObject());
    } else if (tagged(tags::store)) {
        // Every visit asks again.
        startFade();
        invoke("showStore", kSiteAfterFade);
    } else if (tagged(tags::dest)) {
        arrive();
    } else if (tagged(tags::boss1)) {
        gpm->gameControl();
        oneTimeCheck = true;
    } else if (tagged(tags::Grass)) {
        gpm->failWith("You left the course.");
        oneTimeCheck = true;
    }
}

// Shared by entry and stay; the flag lets whichever comes first advance the mission and makes the
// other do nothing.
void DestinationPoint::arrive() {
    gpm->gameControl();
    gameObject().setActive(false);
    oneTimeCheck = true;
}

void DestinationPoint::onTriggerStay(Collider& other) {
    if (!isPlayer(other.gameObject())) return;
    // A meeting point also counts him standing in it when he came in under
    // another tag: a car that stood on it when he took it.
    if (tagged(tags::dest)) {
        if (!oneTimeCheck) arrive();
        return;
    }
    if (tagged(tags::cooldown)) {
        if (oneTimeCheck) return;
        radialStep([this] {
            gpm->fadeIn(kSiteFade);
            invoke("startCoolDown", kSiteAfterFade);
        });
    } else if (tagged(tags::basket)) {
        if (oneTimeCheck) return;
        radialStep([this] {
            gpm->fadeIn(kSiteFade);
            invoke("Complete", kSiteAfterFade);
        });
    } else if (tagged(tags::Start)) {
        radialStep([this] {
            // The level decides what a full ring does here. The point is spent in each case, even
            // for None, because radialStep() sets the flag after this returns.
            switch (currentLevel().startSite) {
                case StartSite::Complete:
                    invoke("Complete", kSiteAfterFade);
                    break;
                case StartSite::DumpTruck:
                    gpm->fadeIn(kSiteFade);
                    invoke("level3DumpTruck", kSiteAfterFade);
                    break;
                case StartSite::DumpGravel:
                    gpm->dialogScript->showDialogBox(
                        "Now Dump All the Stone Gravel on the Destroyed Road");
                    GC::firstObjectiveCleared = true;
                    gameObject().setActive(false);
                    break;
                case StartSite::None:
                    break;
            }
        });
    } else if (tagged(tags::Finish)) {
        // Checked before radialStep(), so in a level without a finish site the ring does not fill
        // at all.
        if (!currentLevel().finishSite) return;
        radialStep([this] {
            gpm->fadeIn(kSiteFade);
            invoke("Complete", kSiteAfterFade);
        });
    } else if (tagged(tags::End)) {
        if (!currentLevel().endSite) return;
        // Ends without a fade, so it waits a fixed second instead of the delay that follows a
        // fade.
        radialStep([this] { invoke("Complete", 1.0f); });
    }
}

void DestinationPoint::onTriggerExit(Collider& other) {
    // Points with other tags return here, so leaving them does not clear the ring.
    if (!tagged(tags::cooldown) || !isPlayer(other.gameObject())) return;
    // An unfinished countdown starts again from empty.
    gpm->radialProgressBar->setActive(false);
    gpm->loadingBar->fillAmount = 0.0f;
}

void DestinationPoint::onCollisionEnter(Collision& c) {
    if (!c.gameObject || !isPlayer(*c.gameObject) || !tagged(tags::sand)) return;
    // Once per run of the program, not per scene.
    if (GC::snowCheck) return;
    // The flag is shared by all sand objects, so after the first one is destroyed the later ones
    // stay in place.
    GC::snowCheck = true;
    engine().destroy(&gameObject());
}

void DestinationPoint::onCollisionStay(Collision& c) {
    if (!c.gameObject || !isPlayer(*c.gameObject)) return;
    const bool stone = tagged(tags::stone);
    if (!stone && !tagged(tags::roller)) return;
    // Grows by its own size each step: from 1 it reaches 6 after about 1.8 s.
    if (countdown < kContactDone) {
        // The start value must be above zero, as zero would add nothing to itself. With a 0.02 s
        // step, 1 becomes 1.02, then 1.0404, and passes 6 on the 91st step. Breaking contact does
        // not reset it, so separate touches add up.
        countdown += countdown * engine().fixedDeltaTime();
        return;
    }
    if (oneTimeCheck) return;
    if (stone) {
        oneTimeCheck = true;
    } else {
        // The roller switches on its successor before removing itself; a stone simply disappears.
        nextDestination->setActive(true);
    }
    engine().destroy(&gameObject());
}

void DestinationPoint::startFade() { gpm->fadeIn(kSiteFade); }

void DestinationPoint::showStore() { gpm->shop().toggleQuestionPanel(true); }

void DestinationPoint::startCoolDown() {
    gpm->wanted().coolDown();
    // The door stays shut for two more seconds after the wanted level is cleared.
    invoke("openDoor", 2.0f);
}

void DestinationPoint::openDoor() {
    setDoorClosed(false);
    objHide->setActive(false);
}

void DestinationPoint::level3DumpTruck() {
    gpm->dialogScript->showDialogBox(
        "Now Drive the Dump Truck and then Drop Stone Gravel to Old Road");
}

void DestinationPoint::Complete() {
    // This has its own flag because radialStep() has already set oneTimeCheck by the time the
    // delayed call arrives; testing that one would block the completion.
    if (completeTimeCheck) return;
    gpm->mainCanvas->setActive(true);
    gpm->gameControl();
    completeTimeCheck = true;
}

void DestinationPoint::Fail() { gpm->GameOver(); }

}  // namespace ct
