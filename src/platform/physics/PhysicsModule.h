#pragma once

namespace ct {

// Registers the physics component types (bodies, colliders, joints).
void registerPhysics();

}  // namespace ct
