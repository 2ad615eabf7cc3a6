/*
 * Runs a particle system on the CPU: each update emits what the rate owes, then ages, moves and
 * collides every particle. Particles lie in one unordered vector, and play and stop switch only
 * the emission, so living ones carry on after a stop. A collision calls scripts on the struck
 * object, its body and the system's own object. Those scripts may clear, emit or destroy the
 * system, so simulate finishes with a particle before telling anyone and checks that it still
 * exists afterwards.
 */
#include "platform/physics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleCollisionListener.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace ct {

namespace {

// Calls the listeners among the target's components. The loop goes by index and reads the size
// anew each time, because a script may add components while it runs, which would invalidate
// iterators.
void tell(GameObject& target, GameObject& other) {
    if (!target.alive() || !target.activeInHierarchy()) return;
    for (size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!c->alive()) continue;
        if (auto* l = dynamic_cast<ParticleCollisionListener*>(c))
            engine().guard(c, "onParticleCollision", [&] { l->onParticleCollision(other); });
    }
}

}  // namespace

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    // Every particle is simulated and drawn each frame: the rate and the count
    // are held to what a frame can carry.
    t.field("emissionRate", &ParticleSystem::emissionRate, FieldRange{0, kMaxRate})
        .field("duration", &ParticleSystem::duration, kDurationRange)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime, kDurationRange)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize, kSizeRange)
        .field("coneAngle", &ParticleSystem::coneAngle, FieldRange{0, 180})
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("maxParticles", &ParticleSystem::maxParticles, FieldRange{0, kMaxParticles})
        .field("collision", &ParticleSystem::collision)
        .field("collidesWith", &ParticleSystem::collidesWith)
        .field("bounce", &ParticleSystem::bounce, FieldRange{0, 1})
        .field("lifetimeLoss", &ParticleSystem::lifetimeLoss, FieldRange{0, 1})
        .field("color", &ParticleSystem::color)
        .field("endTint", &ParticleSystem::endTint)
        .field("endScale", &ParticleSystem::endScale, FieldRange{0, 1000})
        .field("additive", &ParticleSystem::additive)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear)
        .method("isAlive", &ParticleSystem::isAlive);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() { ActiveSet<ParticleSystem>::of(engine()).add(*this); }

void ParticleSystem::onDisable() { ActiveSet<ParticleSystem>::of(engine()).remove(*this); }

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    // A particle with no lifetime counts as being at its end, which also avoids dividing by zero.
    // With the default endTint, alpha is halved at half the lifetime.
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return color * glm::mix(glm::vec4(1.0f), endTint, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return p.size * glm::mix(1.0f, endScale, t);
}

// Playing again while already playing does not restart the cycle; after a stop the cycle begins at
// zero.
void ParticleSystem::play() {
    if (!playing_) time_ = 0.0f;
    playing_ = true;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

bool ParticleSystem::isAlive() const { return playing_ || !particles_.empty(); }

void ParticleSystem::spawn() {
    if (int(particles_.size()) >= std::max(0, maxParticles)) return;
    Random& r = engine().random();
    const Transform& t = transform();
    // A direction inside the cone around the forward axis.
    float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap of the
    // sphere; even angles would crowd the axis. At 25 degrees the cosine runs from about 0.906 to
    // 1, at 180 over the whole sphere.
    float cosA = 1.0f - r.value() * (1.0f - std::cos(spread));
    float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    float turn = r.range(0.0f, 6.2831853f);
    glm::vec3 local(sinA * std::cos(turn), sinA * std::sin(turn), cosA);
    glm::vec3 dir = t.rotation() * local;
    particles_.push_back(
        {t.position(), dir * startSpeed, 0.0f, std::max(0.0f, startLifetime), startSize});
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::simulate(float dt) {
    // Written this way round so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    if (playing_) {
        time_ += dt;
        float active = dt;
        if (!looping && time_ >= duration) {
            // Only the part of the step before the end emits: with a duration of 5, a step of 0.2
            // from 4.9 reaches 5.1 and emits for 0.1.
            active = std::max(0.0f, dt - (time_ - duration));
            playing_ = false;
        } else if (looping && duration > 0.0f && time_ >= duration) {
            time_ = std::fmod(time_, duration);
        }
        // Only what fits is made; the rest of a burst is dropped, never owed.
        owed_ += std::max(0.0f, emissionRate) * active;
        // The fraction is carried over, so low rates still emit: 10 per second at 0.016 s owes
        // 0.16 a frame and makes a particle about every sixth.
        const float whole = std::floor(owed_);
        owed_ -= whole;
        const int room = std::max(0, maxParticles - int(particles_.size()));
        emit(int(std::min(whole, float(room))));
    }
    glm::vec3 g = Physics::gravity() * gravityModifier;
    GameObject& self = gameObject();
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is lost. The index
            // stays put because the one moved here has not been simulated yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        glm::vec3 move = p.velocity * dt;
        float len = glm::length(move);
        RaycastHit hit;
        // A hit on the system's own object counts as none, and the particle makes its whole move.
        if (collision && len > 1e-6f &&
            Physics::raycast(p.position, move, hit, len, collidesWith, QueryTriggers::Ignore) &&
            !(&hit.collider->gameObject() == &self)) {
            Ref<GameObject> struck(hit.gameObject);
            Ref<GameObject> body(hit.rigidbody ? &hit.rigidbody->gameObject() : nullptr);
            // Off the surface, as much as the bounce keeps.
            p.position = hit.point + hit.normal * 1e-3f;
            p.velocity = glm::reflect(p.velocity, hit.normal) * std::clamp(bounce, 0.0f, 1.0f);
            // A lifetime of 5 with a loss of 0.2 ages the particle by one second. If that uses up
            // its life, the next call removes it.
            p.age += p.lifetime * std::clamp(lifetimeLoss, 0.0f, 1.0f);
            // From here on p must not be used: the scripts told below may change the vector it
            // points into.
            Ref<ParticleSystem> me(this);
            if (struck) tell(*struck, self);
            if (body && body.get() != struck.get()) tell(*body, self);
            if (!me || !self.alive()) return;
            if (struck) tell(self, *struck);
            if (!me) return;
            ++i;
            continue;
        }
        p.position += move;
        ++i;
    }
}

void ParticleSystem::update() { simulate(engine().deltaTime()); }

}  // namespace ct
