#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class HealthController;
class ShooterWeapon;

// A character run by the shooter package's own AI: it senses its target by
// sight (range, field of view, a clear line), walks up to it, shoots it with
// its weapon, and dies by animation, by animation then ragdoll, or by ragdoll
// when its health controller reaches 0.
//
// The game hooks in twice: a death hook, run once per death before the
// package's own death step, and a pause test, which (like a time scale of 0)
// skips the movement step.
class AICharacter : public Component {
public:
    enum class DeathMode { Animation = 0, AnimationThenRagdoll = 1, Ragdoll = 2 };
    using DeathHook = std::function<void(AICharacter&)>;
    using PauseTest = std::function<bool()>;

    static void reflect(TypeBuilder<AICharacter>& t);

    // Process-wide hooks the game sets when it registers its types.
    static void setDeathHook(DeathHook hook);
    static void setPauseTest(PauseTest test);
    static bool movementPaused();

    DeathMode deathModeValue() const { return static_cast<DeathMode>(deathMode); }
    // Death by animation or animation then ragdoll; the game counts these as kills.
    bool diesByAnimation() const { return deathModeValue() != DeathMode::Ragdoll; }
    bool canSeeTarget() const { return sees_; }
    bool isDead() const { return dead_; }
    bool isRagdoll() const { return ragdoll_; }

    void start() override;
    void update() override;

    // Fields.
    Ref<GameObject> target;  // found by tag "Player" when not set
    float sightRange = 25.0f;
    float fieldOfView = 120.0f;  // degrees, whole cone
    float attackRange = 12.0f;
    float stopDistance = 6.0f;
    float moveSpeed = 2.5f;
    float turnSpeed = 360.0f;
    float eyeHeight = 1.6f;
    float targetHeight = 1.2f;  // aims this high above the target's feet
    int deathMode = static_cast<int>(DeathMode::Animation);
    float ragdollDelay = 1.5f;
    Ref<ShooterWeapon> weapon;

private:
    void onDeath();
    void enableRagdoll();
    bool look(GameObject& t);

    bool sees_ = false;
    bool dead_ = false;
    bool ragdoll_ = false;
    bool hooked_ = false;
    double ragdollAt_ = -1.0;
};

}  // namespace ct
