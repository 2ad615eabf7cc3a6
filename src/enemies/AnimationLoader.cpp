/*
 * Chooses the animal's clip, its body state and its walking speed from the throttle on each update
 * while updateCheck is true. run, attacking and Howl turn updateCheck off so that the next frame
 * does not replace their clip; idle or restore turns it on again. The Animation is on goat, while
 * the CarController and Rigidbody are on its direct parent.
 */
#include "enemies/AnimationLoader.h"

#include "mission/GamePlayManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {
constexpr float kWalkTopSpeed = 50.0f;
constexpr float kRunTopSpeed = 80.0f;
constexpr float kRamSeconds = 0.75f;
constexpr float kHowlSeconds = 2.75f;
}  // namespace

void AnimationLoader::reflect(TypeBuilder<AnimationLoader>& t) {
    t.field("goat", &AnimationLoader::goat)
        .field("updateCheck", &AnimationLoader::updateCheck)
        .field("runbutton", &AnimationLoader::runbutton)
        .field("isAttacking", &AnimationLoader::isAttacking)
        .field("ishowling", &AnimationLoader::ishowling)
        .field("gpm", &AnimationLoader::gpm)
        .method("run", &AnimationLoader::run)
        .method("idle", &AnimationLoader::idle)
        .method("attacking", &AnimationLoader::attacking)
        .method("notAttacking", &AnimationLoader::notAttacking)
        .method("Howl", &AnimationLoader::Howl)
        .method("notHowl", &AnimationLoader::notHowl)
        .method("restore", &AnimationLoader::restore)
        .method("levelcomplete", &AnimationLoader::levelcomplete);
}

Animation& AnimationLoader::clips() const {
    auto* a = goat->getComponent<Animation>();
    if (!a) throw MissingReference("AnimationLoader", "goat (no Animation)");
    return *a;
}

// Looks at the direct parent alone, not further up, so goat must hang immediately below the driven
// object.
CarController& AnimationLoader::car() const {
    GameObject* parent = goat->parent();
    CarController* c = parent ? parent->getComponent<CarController>() : nullptr;
    if (!c) throw MissingReference("AnimationLoader", "goat's parent (no CarController)");
    return *c;
}

Rigidbody& AnimationLoader::body() const {
    GameObject* parent = goat->parent();
    Rigidbody* b = parent ? parent->getComponent<Rigidbody>() : nullptr;
    if (!b) throw MissingReference("AnimationLoader", "goat's parent (no Rigidbody)");
    return *b;
}

float AnimationLoader::throttle() const {
    // The stick is the rider's only while he rides: on foot the same axis
    // walks the hero, and a riderless animal stands.
    const CarController& c = car();
    if (!c.enabled() || !c.canControl) return 0.0f;
    const Input& in = Input::get();
    // An axis that is not defined reads as no throttle, which leaves the animal idle.
    return in.hasAxis(c.throttleAxis) ? in.getAxis(c.throttleAxis) : 0.0f;
}

void AnimationLoader::update() {
    if (!updateCheck) return;
    const float v = throttle();
    Animation& anim = clips();
    // The dead zone is lopsided: 0.05 stays idle, while -0.05 walks backwards. Values beyond 1 or
    // -1 also fall through to idle.
    if (v >= 0.1f && v <= 1.0f) {
        // Forwards and backwards share one clip, so its speed must be set each time, or it would
        // keep the -1 of a backward walk.
        anim.setClipSpeed("Horse_Walk", 1.0f);
        anim.play("Horse_Walk");
        // Idle leaves the body kinematic, and it must be freed before the car's forces can move
        // it.
        body().setKinematic(false);
        // Also brings the limit back down from 80 after a run.
        car().setTopSpeed(kWalkTopSpeed);
        runbutton->setActive(true);
    } else if (v >= -1.0f && v <= -0.01f) {
        // A small pull back already walks backwards; a small push does not move.
        anim.setClipSpeed("Horse_Walk", -1.0f);
        anim.play("Horse_Walk");
        body().setKinematic(false);
    } else {
        anim.play("Horse_Idle");
        // Holds the animal still against pushes and slopes while there is no throttle.
        body().setKinematic(true);
        runbutton->setActive(false);
    }
}

// The run clip keeps its place until idle or restore is called. The higher top speed lasts longer:
// it stays until the next forward walk sets 50 again.
void AnimationLoader::run() {
    updateCheck = false;
    Animation& anim = clips();
    anim.setClipSpeed("Horse_Run", 1.5f);
    anim.play("Horse_Run");
    // The body is not touched here; it stays free or held as the last update left it.
    car().setTopSpeed(kRunTopSpeed);
}

void AnimationLoader::idle() {
    clips().play("Horse_Idle");
    updateCheck = true;
}

void AnimationLoader::attacking() {
    updateCheck = false;
    isAttacking = true;
    clips().play("ramAttack");
    // After 0.75 s the throttle chooses the clips again. isAttacking is not part of that: it stays
    // true until notAttacking is called.
    invoke("restore", kRamSeconds);
}

void AnimationLoader::notAttacking() { isAttacking = false; }

void AnimationLoader::Howl() {
    updateCheck = false;
    ishowling = true;
    clips().play("howl");
    // The howl keeps the throttle's clips away for 2.75 s; ishowling is cleared separately, by
    // notHowl.
    invoke("restore", kHowlSeconds);
}

void AnimationLoader::notHowl() { ishowling = false; }

void AnimationLoader::restore() { updateCheck = true; }

void AnimationLoader::levelcomplete() { gpm->LevelComplete(); }

}  // namespace ct
