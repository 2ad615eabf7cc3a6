#pragma once
#include "platform/core/Component.h"

namespace ct {

class GamePlayManager;
class NavMeshAgent;

// What every person who fights the hero does alike: point the direction
// arrow at himself, measure, face and chase the hero, and sink once dead.
namespace enemies {

// Element 0 of the hub's arrows leads to `target` from now on, or to
// whoever of the people so added is nearer the hero and still standing.
void pointArrowAt(GamePlayManager& gpm, GameObject& target);
float distanceToHero(const Component& self, GamePlayManager& gpm);
// Faces the hero on the level and sends the agent to him; true when he is
// within `stopDistance`.
bool chaseHero(Component& self, GamePlayManager& gpm, NavMeshAgent& agent, float distance,
               float stopDistance);
// Down along the object's own vertical axis at `speed` metres per second.
void sink(Component& self, float speed);
// A body on the ground blocks nobody: its solid colliders go off at once,
// so the hero and cars pass over it while it lies there until removed. Its
// trigger volumes stay, for whatever still looks for the body.
void stopBlocking(GameObject& body);

}  // namespace enemies
}  // namespace ct
