#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class BoxCollider;

// The car as the hero on foot meets it. While it is traffic its volume
// reaches `kerbReach` metres out on its right, the kerb's side (0 leaves it
// as the scene built it), so from its lane it takes in a hero waiting at the
// kerb; its left side stays clear of the oncoming lane's cars, and the car
// he drives keeps the volume the sites and hazards are laid out for. While he stands
// by it and the enter button would take him in, `mark` (a glow around the
// car, and as its first child a token over the roof, which bobs) is shown;
// otherwise it is hidden.
// Sits on the car beside its Traffic, or above a HijackTraffic.
class RideOffer : public Component {
public:
    Ref<GameObject> mark;
    float kerbReach = 0.0f;

    static void reflect(TypeBuilder<RideOffer>& t);

    void awake() override;
    void fixedUpdate() override;
    void update() override;

private:
    bool offered() const;
    BoxCollider* volume_ = nullptr;
    glm::vec3 size_{0.0f}, center_{0.0f};  // the volume as the scene built it
    bool shown_ = false;
    float restY_ = 0.0f;
    double since_ = 0.0;
};

}  // namespace ct
