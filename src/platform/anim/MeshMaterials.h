#pragma once
#include <vector>

#include "platform/anim/Material.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The material list of the shape on this object, which scripts read and
// swap (a blinking warning, a hero's outfit). Slot 0 is what the shape wears:
// its colour and glow follow the slot whenever the list changes.
class MeshMaterials : public Component {
public:
    static void reflect(TypeBuilder<MeshMaterials>& t);

    // Slot 0, or the shape's own look when the list is empty.
    Material material() const;
    void setMaterial(const Material& m);
    const std::vector<Material>& getMaterials() const { return materials; }
    void setMaterials(const std::vector<Material>& list);

    void awake() override;
    void lateUpdate() override;

    std::vector<Material> materials;

private:
    void apply();
    Material applied_;
    bool hasApplied_ = false;
};

}  // namespace ct
