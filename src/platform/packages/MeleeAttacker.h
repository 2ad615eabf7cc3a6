#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/packages/DamageRecord.h"

namespace ct {

// A character's bare-handed attack: while its animation controller holds
// `parameter` (close to the target) and it is not dead, it swings once every
// `interval` seconds; the blow lands `windUp` later on a target still within
// `reach`, through the target's controller as a damage record.
class MeleeAttacker : public Component {
public:
    Ref<GameObject> target;  // found by tag "Player" when not set
    std::string parameter = "isClose";
    float interval = 1.2f;
    float windUp = 0.3f;
    float reach = 2.2f;
    DamageRecord damage;

    static void reflect(TypeBuilder<MeleeAttacker>& t);

    void start() override;
    void update() override;
    int blowsLanded() const { return landed_; }

private:
    double next_ = 0.0;
    double swingAt_ = -1.0;
    int landed_ = 0;
};

}  // namespace ct
