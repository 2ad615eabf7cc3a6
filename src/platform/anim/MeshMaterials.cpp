/*
 * Keeps a shape's colour and glow in step with the first entry of a material list. The setters
 * pass a change on at once, while edits made straight to the public list are picked up by the next
 * lateUpdate(). Both ways end in apply(), which remembers the last material it handled.
 */
#include "platform/anim/MeshMaterials.h"

#include "platform/core/MeshShape.h"

namespace ct {

void MeshMaterials::reflect(TypeBuilder<MeshMaterials>& t) {
    t.field("materials", &MeshMaterials::materials);
}

void MeshMaterials::awake() {
    // An empty list starts from the look the shape was given.
    if (materials.empty())
        if (auto* s = getComponent<MeshShape>()) materials.push_back({"", s->color, s->emission});
    apply();
}

Material MeshMaterials::material() const {
    if (!materials.empty()) return materials.front();
    if (auto* s = getComponent<MeshShape>()) return {"", s->color, s->emission};
    return {};
}

void MeshMaterials::setMaterial(const Material& m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials.front() = m;
    apply();
}

void MeshMaterials::setMaterials(const std::vector<Material>& list) {
    materials = list;
    apply();
}

void MeshMaterials::lateUpdate() { apply(); }

void MeshMaterials::apply() {
    if (materials.empty()) return;
    const Material& m = materials.front();
    // A colour written directly to the shape therefore stays until slot 0 itself changes.
    if (hasApplied_ && m == applied_) return;
    if (auto* s = getComponent<MeshShape>()) {
        s->color = m.color;
        s->emission = m.emission;
    }
    applied_ = m;
    hasApplied_ = true;
}

}  // namespace ct
