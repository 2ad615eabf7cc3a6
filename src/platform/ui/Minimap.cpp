/*
 * Projects the scene's enabled markers onto a round map of radius 1. markers takes its origin from
 * centre and its turn from heading, then shifts, rotates and scales each marker's ground position;
 * height plays no part. The list is built afresh on each call, so no marker has to register.
 */
#include "platform/ui/Minimap.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/ui/MinimapMarker.h"

namespace ct {

void Minimap::reflect(TypeBuilder<Minimap>& t) {
    t.field("target", &Minimap::target)
        .field("worldRadius", &Minimap::worldRadius)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("rotateWithCamera", &Minimap::rotateWithCamera)
        .method("markerCount", &Minimap::markerCount);
}

GameObject* Minimap::centre() const {
    if (GameObject* t = target.get()) return t;
    // Without a target, the first enabled player marker found is the centre; with none, markers
    // measures from the world origin.
    for (MinimapMarker* m : engine().findObjectsOfType<MinimapMarker>())
        if (m->enabled() && m->isPlayer) return &m->gameObject();
    return nullptr;
}

float Minimap::heading() const {
    const GameObject* facing = nullptr;
    // The camera setting wins over the target's: with no current camera the map stays north up and
    // does not fall back to the target.
    if (rotateWithCamera) {
        if (Camera* cam = Camera::current()) facing = &cam->gameObject();
    } else if (rotateWithTarget) {
        facing = centre();
    }
    if (!facing) return 0.0f;
    const glm::vec3 f = facing->transform().forward();
    if (glm::length(glm::vec2(f.x, f.z)) < 1e-4f)
        return 0.0f;  // looking straight down: keep north up
    // Zero when facing +Z, a quarter turn when facing +X.
    return std::atan2(f.x, f.z);
}

std::vector<MinimapEntry> Minimap::markers() const {
    std::vector<MinimapEntry> out;
    const GameObject* c = centre();
    const glm::vec3 origin = c ? c->transform().position() : glm::vec3(0.0f);
    const float turn = heading();
    const float radius = worldRadius > 0.0f ? worldRadius : 1.0f;
    for (MinimapMarker* m : engine().findObjectsOfType<MinimapMarker>()) {
        if (!m->enabled()) continue;
        MinimapEntry e;
        e.marker = m;
        e.path = objectPath(&m->gameObject());
        e.world = m->gameObject().transform().position();
        e.label = m->label;
        e.icon = m->icon;
        e.color = m->color;
        e.isPlayer = m->isPlayer;
        // World X right, Z forward; turn so the target's facing points up.
        glm::vec2 d{e.world.x - origin.x, e.world.z - origin.z};
        const float cs = std::cos(turn), sn = std::sin(turn);
        // Facing +X, cs is 0 and sn is 1: a marker 60 m ahead, d = (60, 0), becomes (0, 60), and
        // with radius 120 ends at (0, 0.5), halfway up the map.
        d = glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) / radius;
        const float len = glm::length(d);
        if (len <= 1.0f) {
            e.onMap = true;
        } else if (m->keepOnEdge) {
            d /= len;
            e.onMap = true;
        }
        // A marker beyond the rim without keepOnEdge is still listed, with onMap false and its
        // true place outside the circle, so markerCount includes it.
        e.map = d;
        out.push_back(std::move(e));
    }
    return out;
}

int Minimap::removeMarker(GameObject& obj) {
    int n = 0;
    for (MinimapMarker* m : obj.getComponentsInChildren<MinimapMarker>(true)) {
        engine().destroy(m);
        ++n;
    }
    return n;
}

}  // namespace ct
