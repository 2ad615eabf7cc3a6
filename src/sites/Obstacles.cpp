#include "sites/Obstacles.h"

#include "mission/GamePlayManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/MeshMaterials.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/Tags.h"

namespace ct {

namespace {
constexpr float kBlinkHalf = 0.5f;
constexpr float kVerdict = 3.0f;

// The body of what entered (a collider of a car's part moves with the car),
// held until the level ends: the hero on foot is kinematic already, and the
// goat's walk or a blast would make a merely kinematic body dynamic again.
void freeze(GameObject& entered) {
    if (auto* body = entered.getComponentInParent<Rigidbody>()) body->freeze();
}
}  // namespace

void Obstacles::reflect(TypeBuilder<Obstacles>& t) {
    // invoke() finds the delayed methods by name, so these strings and those passed to it must
    // stay the same.
    t.field("gpm", &Obstacles::gpm)
        .field("materialToRender", &Obstacles::materialToRender)
        .field("objectMaterial", &Obstacles::objectMaterial)
        .field("isAnimator", &Obstacles::isAnimator)
        .method("changeMaterial", &Obstacles::changeMaterial)
        .method("changeMaterial2", &Obstacles::changeMaterial2)
        .method("LevelFail", &Obstacles::LevelFail)
        .method("Complete", &Obstacles::Complete);
}

void Obstacles::awake() {
    if (auto* look = getComponent<MeshMaterials>()) objectMaterial = look->material();
}

void Obstacles::wear(const Material& m) {
    auto* look = getComponent<MeshMaterials>();
    // awake() accepts an object without MeshMaterials, since a finish line never blinks; a hazard
    // cannot do without one.
    if (!look) throw MissingReference("Obstacles", "own object (no MeshMaterials)");
    look->setMaterial(m);
}

void Obstacles::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (!o.compareTag(tags::Player)) return;
    if (gameObject().compareTag(tags::obstacle)) {
        freeze(o);
        changeMaterial();
        if (isAnimator)
            if (auto* anim = gameObject().getComponentInParent<Animator>()) anim->speed = 0.0f;
        // With half a second per look, the warning shows at 0, 1 and 2 s of this wait.
        invoke("LevelFail", kVerdict);
    } else if (gameObject().compareTag(tags::End)) {
        freeze(o);
        gpm->mainCanvas->setActive(false);
        invoke("Complete", kVerdict);
    }
}

void Obstacles::changeMaterial() {
    wear(materialToRender);
    invoke("changeMaterial2", kBlinkHalf);
}

void Obstacles::changeMaterial2() {
    wear(objectMaterial);
    invoke("changeMaterial", kBlinkHalf);
}

void Obstacles::LevelFail() {
    gpm->mainCanvas->setActive(true);
    gpm->failWith("You hit an obstacle.");
}

void Obstacles::Complete() {
    gpm->mainCanvas->setActive(true);
    gpm->LevelComplete();
}

}  // namespace ct
