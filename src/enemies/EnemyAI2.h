#pragma once
#include "arsenal/Damageable.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ParticleCollisionListener.h"

namespace ct {

class Animator;
class AudioSource;
class GamePlayManager;
class NavMeshAgent;
class Slider;

// A gang enemy placed in a level: notices the hero when struck or touched,
// chases him and closes in, shows its health in a bar over its head, burns
// in fire, and always counts as a kill for the mission when it dies.
class EnemyAI2 : public Component, public ParticleCollisionListener, public Damageable {
public:
    Ref<GamePlayManager> gpm;  // scene setting
    int currentHealth = 3;
    float distance = 0.0f;
    float stopDistance = 1.5f;
    bool playerDetected = false;
    bool isDead = false;
    Ref<AudioSource> deathSound;
    Ref<Animator> anim;  // taken at start
    Ref<Slider> healthBar;
    bool isSinking = false;
    float sinkSpeed = 2.5f;

    static void reflect(TypeBuilder<EnemyAI2>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onParticleCollision(GameObject& other) override;

    void Damage(int damageAmount) override;
    void die();
    void destroyEnemy();
    void impact();
    void changeAnimatorBool(const std::string& boolName, bool state);

private:
    NavMeshAgent& agent() const;
    int fullHealth_ = 0;  // health before the first blow
    void notice();
};

}  // namespace ct
