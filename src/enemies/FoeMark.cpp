/*
 * Turns a mark above a person until that person is down. start() points the direction arrow at
 * them, and update() spins the mark or, once they are down, clears up and switches it off.
 */
#include "enemies/FoeMark.h"

#include <glm/gtc/quaternion.hpp>

#include "cameras/MyLookAt.h"
#include "enemies/Pursuit.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/MinimapMarker.h"

namespace ct {

void FoeMark::reflect(TypeBuilder<FoeMark>& t) { t.field("turnSpeed", &FoeMark::turnSpeed); }

GameObject& FoeMark::person() const {
    if (GameObject* p = gameObject().parent()) return *p;
    throw MissingReference("FoeMark", "parent (the person it marks)");
}

void FoeMark::start() {
    GamePlayManager* gpm = engine().findObjectOfType<GamePlayManager>();
    if (!gpm) throw MissingReference("FoeMark", "the scene's GamePlayManager");
    if (!MyLookAt::isDown(person())) enemies::pointArrowAt(*gpm, person());
}

void FoeMark::update() {
    GameObject& who = person();
    if (MyLookAt::isDown(who)) {
        for (MinimapMarker* m : who.getComponentsInChildren<MinimapMarker>(true)) m->remove();
        // Comes after the markers are removed; an inactive object gets no more updates, so this
        // clearing runs once.
        gameObject().setActive(false);
        return;
    }
    Transform& t = transform();
    // Scaled by frame time: 120 degrees a second over a 0.02 second frame gives 2.4 degrees.
    const float turn = glm::radians(turnSpeed) * engine().deltaTime();
    t.setRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * t.rotation());
}

}  // namespace ct
