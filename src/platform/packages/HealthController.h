#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/DamageRecord.h"

namespace ct {

// Health of a shooter character, 0 to `maxHealth`. Damage records lower it;
// reaching 0 is a death, which happens once until the health is reset: the
// controller's "isDead" parameter is set and the death listeners run.
//
// `healthSlider` is the HUD bar that shows it: kept at 0..maxHealth with the
// current health as its value, at once on every change and each frame after.
class Slider;
class HealthController : public Component {
public:
    using Listener = std::function<void(HealthController&)>;

    static void reflect(TypeBuilder<HealthController>& t);

    void takeDamage(const DamageRecord& damage);
    void changeHealth(float amount);  // + heals, - hurts
    void resetHealth();
    bool isDead() const { return dead_; }
    // Runs on this character's death; `owner` ends the listener with that component.
    void addDeathListener(const Component& owner, Listener fn);
    const std::vector<DamageRecord>& damageTaken() const { return taken_; }

    void awake() override;
    void update() override { showOnSlider(); }

    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    bool immortal = false;
    Ref<Slider> healthSlider;

private:
    void die();
    void showOnSlider();
    struct Entry {
        std::shared_ptr<Life> owner;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    std::vector<DamageRecord> taken_;
    bool dead_ = false;
};

}  // namespace ct
