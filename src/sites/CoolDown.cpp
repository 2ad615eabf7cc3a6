/*
 * Clears the wanted level of a player who waits inside a trigger. Entering closes the door and
 * shows its camera, and each stay fills the ring. Once it is full, a fade starts and two delayed
 * calls follow in turn: one clears the wanted level, the other opens the door.
 */
#include "sites/CoolDown.h"

#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "sites/RadialCountdown.h"
#include "sites/SiteFade.h"
#include "state/Tags.h"

namespace ct {

namespace {
// Seconds from clearing the wanted level to opening the door.
constexpr float kDoorOpens = 2.0f;

bool isPlayer(const Collider& c) { return c.gameObject().compareTag(tags::Player); }
}  // namespace

void CoolDown::reflect(TypeBuilder<CoolDown>& t) {
    t.field("gpm", &CoolDown::gpm)
        .field("doorAnim", &CoolDown::doorAnim)
        .field("doorCam", &CoolDown::doorCam)
        .field("oneTimeCheck", &CoolDown::oneTimeCheck)
        .field("radialBarCheck", &CoolDown::radialBarCheck)
        .method("startCoolDown", &CoolDown::startCoolDown)
        .method("openDoor", &CoolDown::openDoor);
}

void CoolDown::setDoorClosed(bool closed) {
    auto* anim = doorAnim->getComponent<Animator>();
    // A door object without an Animator is reported by name instead of being dereferenced as null.
    if (!anim) throw MissingReference("CoolDown", "doorAnim (no Animator)");
    anim->setBool("closeDoor", closed);
}

void CoolDown::onTriggerEnter(Collider& other) {
    if (oneTimeCheck || !isPlayer(other)) return;
    setDoorClosed(true);
    doorCam->setActive(true);
}

void CoolDown::onTriggerStay(Collider& other) {
    // Leaving does not empty the ring: a later stay carries on from there.
    if (oneTimeCheck || !isPlayer(other)) return;
    if (!fillRadialBar(*gpm, radialBarCheck, counted_)) return;
    gpm->fadeIn(kSiteFade);
    invoke("startCoolDown", kSiteAfterFade);
    // Stops later stays from scheduling the sequence again, and later entries from closing the
    // door.
    oneTimeCheck = true;
}

void CoolDown::startCoolDown() {
    gpm->wanted().coolDown();
    invoke("openDoor", kDoorOpens);
}

void CoolDown::openDoor() {
    setDoorClosed(false);
    doorCam->setActive(false);
}

}  // namespace ct
