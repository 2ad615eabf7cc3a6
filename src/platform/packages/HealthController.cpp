#include "platform/packages/HealthController.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace ct {

void HealthController::reflect(TypeBuilder<HealthController>& t) {
    t.field("maxHealth", &HealthController::maxHealth);
    t.field("currentHealth", &HealthController::currentHealth);
    t.field("immortal", &HealthController::immortal);
    t.field("healthSlider", &HealthController::healthSlider);
    t.method("changeHealth", &HealthController::changeHealth);
    t.method("resetHealth", &HealthController::resetHealth);
    t.method("isDead", &HealthController::isDead);
}

void HealthController::awake() {
    // A scene that lowers the maximum alone starts the character full, not above it.
    currentHealth = std::clamp(currentHealth, 0.0f, maxHealth);
    showOnSlider();
}

void HealthController::showOnSlider() {
    // An unset bar is fine (enemies have none); a bar that is gone is skipped too.
    Slider* s = healthSlider.get();
    if (!s) return;
    if (s->minValue != 0.0f || s->maxValue != maxHealth) s->setBounds(0.0f, maxHealth);
    s->value = currentHealth;
}

void HealthController::takeDamage(const DamageRecord& damage) {
    if (dead_) return;
    taken_.push_back(damage);
    taken_.back().sender = nullptr;  // the record outlives the hit
    if (taken_.size() > 64) taken_.erase(taken_.begin());
    if (!immortal) changeHealth(-static_cast<float>(damage.damageValue));
}

void HealthController::changeHealth(float amount) {
    if (dead_) return;
    currentHealth = std::clamp(currentHealth + amount, 0.0f, maxHealth);
    showOnSlider();
    if (currentHealth <= 0.0f) die();
}

void HealthController::resetHealth() {
    dead_ = false;
    currentHealth = maxHealth;
    showOnSlider();
    if (auto* a = getComponent<Animator>()) a->setBool("isDead", false);
}

void HealthController::addDeathListener(const Component& owner, Listener fn) {
    listeners_.push_back({owner.life(), std::move(fn)});
}

void HealthController::die() {
    if (dead_) return;
    dead_ = true;
    // Listeners first: a hook may need to see the character before the package's own death step.
    auto entries = listeners_;
    for (auto& e : entries)
        if (e.owner && e.owner->alive) e.fn(*this);
    if (!alive()) return;
    if (auto* a = getComponent<Animator>()) a->setBool("isDead", true);
}

}  // namespace ct
