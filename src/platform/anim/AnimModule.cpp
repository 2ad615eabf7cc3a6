/*
 * Adds the animation components to the shared type registry, each under its class name as a
 * string. A new component type in this folder needs its own line here to be registered with them.
 */
#include "platform/anim/AnimModule.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/MeshMaterials.h"
#include "platform/anim/ParameterWatch.h"
#include "platform/anim/PoseDriver.h"
#include "platform/core/Reflection.h"

namespace ct {

void registerAnim() {
    types().add<Animator>("Animator");
    types().add<Animation>("Animation");
    types().add<LineRenderer>("LineRenderer");
    types().add<MeshMaterials>("MeshMaterials");
    types().add<ParameterWatch>("ParameterWatch");
    types().add<PoseDriver>("PoseDriver");
}

}  // namespace ct
