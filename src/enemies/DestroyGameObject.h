#pragma once
#include "arsenal/Damageable.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Animator;
class GamePlayManager;
class NavMeshAgent;

// A person the player can beat up or run over who is not an armed enemy:
// walks under the platform's AI until struck, then chases the player; dies
// once, dropping the cash pickup it carries hidden, counting as a civilian
// death for the wanted stars; and is removed when it falls far behind.
class DestroyGameObject : public Component, public Damageable {
public:
    Ref<GamePlayManager> gpm;  // found at start
    int currentHealth = 100;
    Ref<GameObject> cash;
    bool isDead = false;
    bool oneTimeCheck = false;
    float distance = 0.0f;
    float stopDistance = 1.5f;
    bool playerDetected = false;
    float clearDistance = 150.0f;
    Ref<GameObject> myRoot;

    static void reflect(TypeBuilder<DestroyGameObject>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Damage(int damageAmount) override;
    void die();
    void impact();
    void destroyEnemy();

private:
    Animator& animator() const;
    NavMeshAgent& agent() const;
};

}  // namespace ct
