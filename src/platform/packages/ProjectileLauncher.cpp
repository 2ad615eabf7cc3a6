/*
 * Throws copies of a prefab from the object's own position and rotation, spaced by a reload time
 * measured on the engine's clock.
 */
#include "platform/packages/ProjectileLauncher.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

void ProjectileLauncher::reflect(TypeBuilder<ProjectileLauncher>& t) {
    t.field("projectile", &ProjectileLauncher::projectile)
        .field("speed", &ProjectileLauncher::speed)
        .field("lift", &ProjectileLauncher::lift)
        .field("reload", &ProjectileLauncher::reload)
        .method("launch", &ProjectileLauncher::launch);
}

void ProjectileLauncher::launch() {
    if (engine().time() < ready_) return;
    // With a reload of 2, a launch at time 10 blocks further calls until 12; with 0 nothing is
    // held back.
    ready_ = engine().time() + reload;
    GameObject* thrown =
        engine().instantiate(projectile, transform().position(), transform().rotation());
    if (!thrown) return;
    // Lift is added along world up, so a level throw at the defaults leaves at 12 ahead and 4 up.
    if (auto* body = thrown->getComponent<Rigidbody>())
        body->setVelocity(transform().forward() * speed + glm::vec3(0.0f, lift, 0.0f));
}

}  // namespace ct
