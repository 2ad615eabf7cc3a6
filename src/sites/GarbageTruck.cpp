/*
 * Runs two timed sequences and one collision penalty for a truck, each step scheduling the next
 * through invoke by method name. The first lifts a can, empties it, fades the screen and gives
 * play back about 15.3 s after it began (7 + 7 + 1.3), then lets the level's errand decide what
 * follows. The second turns a civilian round on his path and switches him off 5 s later. Progress
 * between errands sits in GameConstants, while the canvas, camera, player and clock are reached
 * through gpm.
 */
#include "sites/GarbageTruck.h"

#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "mission/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "sites/SiteFade.h"
#include "state/GameConstants.h"
#include "state/PathWalker.h"
#include "state/Tags.h"

namespace ct {

using GC = GameConstants;

namespace {
constexpr float kLift = 7.0f;
constexpr float kEmpty = 7.0f;
constexpr float kBackToPlay = 1.3f;
constexpr float kComplete = 1.5f;
constexpr float kBumpCost = 3.0f;
constexpr float kTurnAround = 0.5f;
constexpr float kWalkHome = 4.5f;
}  // namespace

void GarbageTruck::reflect(TypeBuilder<GarbageTruck>& t) {
    // Delayed calls find a method by the string registered here, so renaming one means changing
    // the invoke that names it as well.
    t.field("gpm", &GarbageTruck::gpm)
        .field("civilian", &GarbageTruck::civilian)
        .field("trashCan", &GarbageTruck::trashCan)
        .field("hooks", &GarbageTruck::hooks)
        .field("garbage", &GarbageTruck::garbage)
        .field("nextDestination", &GarbageTruck::nextDestination)
        .method("pickUpGarbage", &GarbageTruck::pickUpGarbage)
        .method("dropGarbage", &GarbageTruck::dropGarbage)
        .method("startFade", &GarbageTruck::startFade)
        .method("returnToGame", &GarbageTruck::returnToGame)
        .method("CivilianReturn", &GarbageTruck::CivilianReturn)
        .method("CivilianReturn2", &GarbageTruck::CivilianReturn2)
        .method("CivilianReturn3", &GarbageTruck::CivilianReturn3)
        .method("Complete", &GarbageTruck::Complete)
        .method("Fail", &GarbageTruck::Fail);
}

Animator& GarbageTruck::truckAnimator() const {
    auto* a = getComponent<Animator>();
    if (!a) throw MissingReference("GarbageTruck", "own object (no Animator)");
    return *a;
}

PathWalker& GarbageTruck::walker() const {
    auto* w = civilian->getComponent<PathWalker>();
    if (!w) throw MissingReference("GarbageTruck", "civilian (no PathWalker)");
    return *w;
}

void GarbageTruck::onCollisionEnter(Collision& c) {
    // An officer's solid shape is a child of the tagged officer: the body it
    // belongs to says who was hit.
    const bool officer = (c.gameObject && c.gameObject->compareTag(tags::Enemy)) ||
                         (c.rigidbody && c.rigidbody->gameObject().compareTag(tags::Enemy));
    // Both tests feed one flag, so a contact that matches on the collider and on the body still
    // costs 3 s once: 60 s left becomes 57.
    if (officer) gpm->time->timeLeft -= kBumpCost;
}

void GarbageTruck::pickUpGarbage() {
    trashCan->setParent(&hooks.require());
    truckAnimator().setBool("isPick", true);
    invoke("dropGarbage", kLift);
}

void GarbageTruck::dropGarbage() {
    truckAnimator().setBool("isDrop", true);
    invoke("startFade", kEmpty);
}

void GarbageTruck::startFade() {
    gpm->fadeIn(kSiteFade);
    invoke("returnToGame", kBackToPlay);
}

void GarbageTruck::returnToGame() {
    // Undoes the parenting to the hooks made in pickUpGarbage.
    trashCan->setParent(&gameObject());
    trashCan->setActive(false);
    garbage->setActive(false);
    gpm->mainCam->setActive(true);
    gpm->mainCanvas->setActive(true);
    auto* body = gpm->player->getComponent<Rigidbody>();
    if (!body) throw MissingReference("GarbageTruck", "gpm.player (no Rigidbody)");
    body->setKinematic(false);
    // With two errands, the first return switches on nextDestination and raises the global flag; a
    // return that finds the flag up completes the level 1.5 s later. An errand of another kind
    // schedules nothing.
    const TruckErrand errand = currentLevel().truck;
    if (errand == TruckErrand::Complete) {
        invoke("Complete", kComplete);
    } else if (errand == TruckErrand::TwoErrands) {
        if (GC::firstObjectiveCleared) {
            invoke("Complete", kComplete);
        } else {
            nextDestination->setActive(true);
            GC::firstObjectiveCleared = true;
        }
    }
}

void GarbageTruck::CivilianReturn() {
    auto* anim = civilian->getComponent<Animator>();
    if (!anim) throw MissingReference("GarbageTruck", "civilian (no Animator)");
    anim->setBool("isIdle", true);
    anim->setBool("isWalking", true);
    // Only the direction changes here; CivilianReturn2 sets him off half a second later.
    walker().walkBack();
    invoke("CivilianReturn2", kTurnAround);
}

void GarbageTruck::CivilianReturn2() {
    walker().setOff();
    invoke("CivilianReturn3", kWalkHome);
}

void GarbageTruck::CivilianReturn3() { civilian->setActive(false); }

void GarbageTruck::Complete() { gpm->LevelComplete(); }

void GarbageTruck::Fail() { gpm->GameOver(); }

}  // namespace ct
