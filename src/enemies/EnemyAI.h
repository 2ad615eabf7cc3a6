#pragma once
#include "arsenal/Damageable.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;
class GamePlayManager;
class MuzzleFire;
class NavMeshAgent;

// A police officer on foot: once he has noticed the hero he chases him and
// fires while close; dies once, counting for the wanted stars (and for the
// mission in the levels where officers are the job), then sinks away.
class EnemyAI : public Component, public Damageable {
public:
    Ref<GamePlayManager> gpm;  // found at start
    int currentHealth = 3;
    Ref<MuzzleFire> muzzleFire;
    float distance = 0.0f;
    float stopDistance = 8.0f;
    bool playerDetected = false;
    bool isDead = false;
    Ref<Animator> anim;  // taken at start
    Ref<GameObject> rightIK;
    Ref<GameObject> leftIK;
    bool isSinking = false;
    // Leads the direction arrow to him when he starts; off for an officer a
    // police car drops in the chase, who would take it off the objective.
    bool leadsArrow = true;
    float sinkSpeed = 2.5f;
    Ref<GameObject> partner;

    static void reflect(TypeBuilder<EnemyAI>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onAnimatorIK(int layer);

    void Damage(int damageAmount) override;
    void die();
    void destroyEnemy();
    void impact();
    void changeAnimatorBool(const std::string& boolName, bool state);

private:
    NavMeshAgent& agent() const;
    int fullHealth_ = 0;  // health before the first blow
    bool partnerAlive() const;
};

}  // namespace ct
