#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Simple particles shot from the object along its forward axis in a cone,
// moved every frame in game time. With `collision` on, a particle that meets
// a solid collider tells the struck object's scripts (and its body's) which
// particle system hit them, then bounces and loses some of its life.
class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position, velocity;
        float age, lifetime, size;
    };

    static constexpr double kMaxRate = 10000;       // particles per second
    static constexpr double kMaxParticles = 10000;  // alive at once

    float emissionRate = 10.0f;  // particles per second while playing
    float duration = 5.0f;       // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float coneAngle = 25.0f;  // degrees off the forward axis
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool collision = false;
    int collidesWith = ~0;      // layer mask
    float bounce = 1.0f;        // share of speed kept off a surface
    float lifetimeLoss = 0.0f;  // share of lifetime lost per collision
    // Look in the window: a soft round spot facing the camera, `color` at
    // birth turning to `color` times `endTint` at death (by default it fades
    // out), its size going from `startSize` to `startSize` times `endScale`.
    glm::vec4 color{1.0f};
    glm::vec4 endTint{1.0f, 1.0f, 1.0f, 0.0f};
    float endScale = 1.0f;
    bool additive = false;  // adds light to what lies behind (flashes, sparks)

    static void reflect(TypeBuilder<ParticleSystem>& t);

    void play();
    void stop();  // no more emission; living particles play out
    void clear();
    // Emitting, or particles still alive.
    bool isAlive() const;
    bool isPlaying() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour and size of a particle at its age.
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    // Adds `count` particles now, whatever the rate.
    void emit(int count);
    // Advances the particles by `dt` seconds (each frame does this by itself).
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void spawn();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;  // into the current cycle
    float owed_ = 0.0f;  // fraction of a particle due
};

}  // namespace ct
