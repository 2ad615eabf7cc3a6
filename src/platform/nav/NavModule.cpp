/*
 * Adds the agent and surface components to the type registry, keyed by their class names.
 */
#include "platform/nav/NavModule.h"

#include "platform/core/Reflection.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

namespace ct {

void registerNav() {
    types().add<NavMeshAgent>("NavMeshAgent");
    types().add<NavMeshSurface>("NavMeshSurface");
}

}  // namespace ct
