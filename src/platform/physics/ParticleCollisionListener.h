#pragma once

namespace ct {

class GameObject;

// Scripts that want to hear particles striking their object derive from this
// beside Component. `other` is the particle system's object for the struck
// object's scripts, and the struck object for the particle system's own scripts.
class ParticleCollisionListener {
public:
    virtual ~ParticleCollisionListener() = default;
    virtual void onParticleCollision(GameObject& other) = 0;
};

}  // namespace ct
