/*
 * Applies GameConstants::activeCharacter to the hero as the scene starts, through one of two
 * routes chosen by isMaterial. The choice counts from 1 and both lists from 0, so each route
 * subtracts 1. Neither route changes the stored choice.
 */
#include "frontend/LoadPlayer.h"

#include <string>

#include "platform/anim/MeshMaterials.h"
#include "platform/core/GameObject.h"
#include "platform/core/RefList.h"
#include "state/GameConstants.h"

namespace ct {

void LoadPlayer::reflect(TypeBuilder<LoadPlayer>& t) {
    t.field("isMaterial", &LoadPlayer::isMaterial)
        .field("MaterialLayerNumber", &LoadPlayer::MaterialLayerNumber)
        .field("materialToRender", &LoadPlayer::materialToRender)
        .field("objectsToRender", &LoadPlayer::objectsToRender)
        .method("loadMaterial", &LoadPlayer::loadMaterial)
        .method("loadObject", &LoadPlayer::loadObject);
}

void LoadPlayer::start() {
    if (isMaterial)
        loadMaterial();
    else
        loadObject();
}

void LoadPlayer::loadMaterial() {
    const int i = GameConstants::activeCharacter - 1;
    if (i < 0 || static_cast<size_t>(i) >= materialToRender.size())
        throw MissingReference("LoadPlayer", "materialToRender[" + std::to_string(i) + "]");
    auto* renderer = gameObject().getComponentInChildren<MeshMaterials>(true);
    if (!renderer) throw MissingReference("LoadPlayer", "the model's MeshMaterials");
    // This list is a local copy, so the change takes effect only through setMaterials at the end.
    std::vector<Material> list = renderer->getMaterials();
    if (MaterialLayerNumber < 0) throw MissingReference("LoadPlayer", "MaterialLayerNumber");
    if (static_cast<size_t>(MaterialLayerNumber) >= list.size())
        list.resize(static_cast<size_t>(MaterialLayerNumber) + 1, renderer->material());
    list[static_cast<size_t>(MaterialLayerNumber)] = materialToRender[static_cast<size_t>(i)];
    renderer->setMaterials(list);
}

void LoadPlayer::loadObject() {
    // Every part is hidden first, so just the chosen one is left showing.
    for (size_t k = 0; k < objectsToRender.size(); ++k)
        refAt(objectsToRender, static_cast<int>(k), "LoadPlayer", "objectsToRender")
            .setActive(false);
    refAt(objectsToRender, GameConstants::activeCharacter - 1, "LoadPlayer", "objectsToRender")
        .setActive(true);
}

}  // namespace ct
