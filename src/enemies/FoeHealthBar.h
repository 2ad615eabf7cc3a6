#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Slider;

// One health bar over the head of the last foe the hero hurt, for a few
// seconds after each blow, so a player sees that a shot or a punch landed
// and how much of the fight is left. The bar is a world-space canvas
// (`bar`, with the Slider that shows the share of health left).
class FoeHealthBar : public Component {
public:
    Ref<GameObject> bar;
    float showFor = 3.0f;     // seconds after the last blow
    float aboveHead = 2.05f;  // metres over the foe's feet, under his mark

    static void reflect(TypeBuilder<FoeHealthBar>& t);
    // The scene's bar, if there is one, follows `foe` with `left` (0 to 1) shown.
    static void report(GameObject& foe, float left);

    void track(GameObject& foe, float left);
    GameObject* tracked() const { return foe_.get(); }
    void lateUpdate() override;

private:
    Ref<GameObject> foe_;
    double until_ = -1.0;
};

}  // namespace ct
