#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The shooter character's throwing hand: `launch` places a copy of
// `projectile` where this object stands, facing its way, and sends its body
// off along the forward axis at `speed` with `lift` upwards (a lob). After a
// launch it takes `reload` seconds of game time before it launches again.
class ProjectileLauncher : public Component {
public:
    Prefab projectile;
    float speed = 12.0f;  // m/s along the forward axis
    float lift = 4.0f;    // m/s upwards
    float reload = 0.0f;  // seconds

    static void reflect(TypeBuilder<ProjectileLauncher>& t);

    void launch();

private:
    double ready_ = 0.0;  // game time of the next launch
};

}  // namespace ct
