/*
 * Reads the hero's health on each update, picks a pulse rate from it and scales its own object by
 * a wave over the engine's clock.
 */
#include "arsenal/HeartBeat.h"

#include <cmath>

#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/HealthController.h"

namespace ct {

void HeartBeat::reflect(TypeBuilder<HeartBeat>& t) {
    t.field("gpm", &HeartBeat::gpm).field("speed", &HeartBeat::speed);
}

float HeartBeat::rateFor(float health, float current) {
    // The bounds are strict: a health of exactly 80 falls through to 1.6.
    if (health > 80) return 1.0f;
    if (health > 60) return 1.6f;
    if (health > 40) return 2.1f;
    if (health > 20) return 3.1f;
    return current;
}

void HeartBeat::update() {
    auto* health = gpm->player->getComponent<HealthController>();
    if (!health) throw MissingReference("HeartBeat", "gpm.player.HealthController");
    speed = rateFor(health->currentHealth, speed);
    // Ping-pong over a length of 1: up from 0 to 1, back down, again.
    const float t = std::fmod(static_cast<float>(engine().time()) * speed, 2.0f);
    // At rate 1.6 and time 1 s, t is 1.6 and the scale 0.4.
    const float p = t <= 1.0f ? t : 2.0f - t;
    transform().setLocalScale({p, p, 1.0f});
}

}  // namespace ct
