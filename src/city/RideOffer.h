#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class BoxCollider;

// The car as the hero on foot meets it. While it is traffic its volume
// reaches `reach` metres across (0 leaves it as the scene built it), so from
// its lane it takes in a hero waiting at the kerb; the car he drives keeps
// the narrower one the sites and hazards are laid out for. While he stands
// by it and the enter button would take him in, `mark` (a glow around the
// car and a token over its roof) is shown and bobs; otherwise it is hidden.
// Sits on the car beside its Traffic, or above a HijackTraffic.
class RideOffer : public Component {
public:
    Ref<GameObject> mark;
    float reach = 0.0f;

    static void reflect(TypeBuilder<RideOffer>& t);

    void awake() override;
    void fixedUpdate() override;
    void update() override;

private:
    bool offered() const;
    BoxCollider* volume_ = nullptr;
    float narrow_ = 0.0f;
    bool shown_ = false;
    float restY_ = 0.0f;
    double since_ = 0.0;
};

}  // namespace ct
