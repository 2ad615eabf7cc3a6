#pragma once
#include "platform/anim/Material.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// A hazard (tag "obstacle") that freezes the hero or his car, blinks and
// fails the level; or a finish line (tag "End") that freezes him and
// completes it. The blinking swaps the look of the object's MeshMaterials.
class Obstacles : public Component {
public:
    Ref<GamePlayManager> gpm;
    Material materialToRender;  // the warning look
    Material objectMaterial;    // the object's own look, read when it wakes
    bool isAnimator = false;    // an animated hazard stops moving when hit

    static void reflect(TypeBuilder<Obstacles>& t);

    void awake() override;
    void onTriggerEnter(Collider& other) override;

    // Reached by delayed calls by name.
    void changeMaterial();
    void changeMaterial2();
    void LevelFail();
    void Complete();

private:
    void wear(const Material& m);
};

}  // namespace ct
