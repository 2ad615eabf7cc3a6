#pragma once

namespace ct {

// What the hero's weapons can hurt: the officer, the gang enemy and the
// civilian each take the blow their own way (health, bar, alert). The
// weapons live below the victims, so they find them through this, never by
// a script's name.
class Damageable {
public:
    // Takes `amount` off the victim's health and turns him on the hero.
    virtual void Damage(int amount) = 0;

protected:
    ~Damageable() = default;
};

}  // namespace ct
