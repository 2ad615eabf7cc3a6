/*
 * Enters the physics component types in the type registry, particles and trigger events among
 * them.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerEvent.h"

namespace ct {

void registerPhysics() {
    // The string is separate from the C++ type: renaming a class leaves its registered name as it
    // was. Joint is abstract and is not registered itself.
    types().add<Rigidbody>("Rigidbody");
    types().add<BoxCollider>("BoxCollider");
    types().add<SphereCollider>("SphereCollider");
    types().add<CapsuleCollider>("CapsuleCollider");
    types().add<FixedJoint>("FixedJoint");
    types().add<HingeJoint>("HingeJoint");
    types().add<ParticleSystem>("ParticleSystem");
    types().add<TriggerEvent>("TriggerEvent");
}

}  // namespace ct
