#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Keeps a car level in roll: the path tilts it up and down hills, never sideways.
class StraightTraffic : public Component {
public:
    static void reflect(TypeBuilder<StraightTraffic>& t);
    void update() override;
};

}  // namespace ct
