#pragma once
#include <vector>

#include "platform/anim/Material.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Gameplay: dresses the hero as the chosen character, by swapping one
// material slot of his model or by showing one of several model parts.
class LoadPlayer : public Component {
public:
    bool isMaterial = false;
    int MaterialLayerNumber = 0;
    std::vector<Material> materialToRender;
    std::vector<Ref<GameObject>> objectsToRender;

    static void reflect(TypeBuilder<LoadPlayer>& t);

    void start() override;

    void loadMaterial();
    void loadObject();
};

}  // namespace ct
