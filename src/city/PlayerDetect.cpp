/*
 * Swings its object between two headings and casts a ray forward at each update. When the ray
 * strikes an object tagged Player, the nearest EnemyAI on this object or above it gets its flag
 * and its animator bool set; nothing here clears them. `start` has to run first, since it works
 * out both end headings.
 */
#include "city/PlayerDetect.h"

#include <cmath>

#include "enemies/EnemyAI.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/RaycastIgnoring.h"
#include "state/Tags.h"

namespace ct {

void PlayerDetect::reflect(TypeBuilder<PlayerDetect>& t) {
    t.field("Angle", &PlayerDetect::Angle)
        .field("speed", &PlayerDetect::speed)
        .field("Range", &PlayerDetect::Range)
        .field("pointA", &PlayerDetect::pointA)
        .field("pointB", &PlayerDetect::pointB);
}

void PlayerDetect::start() {
    const glm::vec3 e = transform().eulerAngles();
    pointA = e + glm::vec3(0, Angle, 0);
    pointB = e - glm::vec3(0, Angle, 0);
}

void PlayerDetect::update() {
    // A triangle wave: `u` runs from 0 to 2 and `t` folds it back. At speed 2, time 0.75 gives u =
    // 1.5 and t = 0.5, halfway on the return; a full sweep there and back takes 1 s.
    const float u = std::fmod(static_cast<float>(engine().time()) * speed, 2.0f);
    const float t = u <= 1.0f ? u : 2.0f - u;
    transform().setEulerAngles(glm::mix(pointA, pointB, t));
    EnemyAI* officer = nullptr;
    for (GameObject* o = &gameObject(); o && !officer; o = o->parent())
        officer = o->getComponent<EnemyAI>();
    // The ray starts inside its officer: it passes through his own body.
    RaycastHit hit;
    if (!raycastIgnoring(officer ? officer->gameObject() : gameObject(), transform().position(),
                         transform().forward(), Range, hit))
        return;
    if (!hit.gameObject->compareTag(tags::Player)) return;
    if (!officer) throw MissingReference("PlayerDetect", "EnemyAI on its object or a parent");
    officer->anim->setBool("playerDetected", true);
    officer->playerDetected = true;
}

}  // namespace ct
