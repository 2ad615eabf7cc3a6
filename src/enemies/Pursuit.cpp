/*
 * Helpers shared by the people who hunt the hero, with the hero and the arrows reached through the
 * GamePlayManager passed in. A living foe measures with distanceToHero and hands that number to
 * chaseHero; sink and stopBlocking act on a body. No state is kept here between calls.
 */
#include "enemies/Pursuit.h"

#include <glm/glm.hpp>

#include "cameras/MyLookAt.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace ct::enemies {

void pointArrowAt(GamePlayManager& gpm, GameObject& target) {
    GameObject& arrow = refAt(gpm.arrow, 0, "GamePlayManager", "arrow");
    auto* look = arrow.getComponent<MyLookAt>();
    // An arrow without this component is reported as a missing reference, not skipped.
    if (!look) throw MissingReference("GamePlayManager", "arrow[0].MyLookAt");
    look->addFoe(target, *gpm.player);
}

float distanceToHero(const Component& self, GamePlayManager& gpm) {
    return glm::distance(self.transform().position(), gpm.player->transform().position());
}

// The stop test uses the caller's `distance` as given; the destination is renewed even when he is
// already within reach.
bool chaseHero(Component& self, GamePlayManager& gpm, NavMeshAgent& agent, float distance,
               float stopDistance) {
    const glm::vec3 me = self.transform().position();
    const glm::vec3 target = gpm.player->transform().position();
    // Face him on the level: a hero on a kerb does not tip the body over.
    if (glm::distance(glm::vec2(me.x, me.z), glm::vec2(target.x, target.z)) > 1e-4f)
        self.transform().lookAt({target.x, me.y, target.z});
    agent.setDestination(target);
    return distance <= stopDistance;
}

void sink(Component& self, float speed) {
    Transform& t = self.transform();
    t.setPosition(t.position() - t.up() * (speed * engine().deltaTime()));
}

void stopBlocking(GameObject& body) {
    for (Collider* c : body.getComponentsInChildren<Collider>(true))
        if (!c->isTrigger()) c->setEnabled(false);
}

}  // namespace ct::enemies
