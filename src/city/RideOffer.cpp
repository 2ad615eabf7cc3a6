#include "city/RideOffer.h"

#include <cmath>

#include "city/HijackTraffic.h"
#include "city/Traffic.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "state/Tags.h"

namespace ct {

void RideOffer::reflect(TypeBuilder<RideOffer>& t) {
    t.field("mark", &RideOffer::mark).field("reach", &RideOffer::reach);
}

void RideOffer::awake() {
    for (BoxCollider* b : gameObject().getComponentsInChildren<BoxCollider>(true))
        if (b->isTrigger()) {
            volume_ = b;
            narrow_ = b->size().x;
            break;
        }
}

void RideOffer::fixedUpdate() {
    if (reach <= 0.0f || !volume_) return;
    const float want = gameObject().compareTag(tags::Traffic) ? reach : narrow_;
    glm::vec3 size = volume_->size();
    if (size.x == want) return;
    size.x = want;
    volume_->setSize(size);
}

bool RideOffer::offered() const {
    if (const auto* t = getComponent<Traffic>()) return t->offersRide();
    if (const auto* h = gameObject().getComponentInChildren<HijackTraffic>(true))
        return h->offersRide();
    return false;
}

void RideOffer::update() {
    GameObject* m = mark.get();
    if (!m) throw MissingReference("RideOffer", "mark");
    const bool on = offered();
    if (on != shown_) {
        if (on) {
            restY_ = m->transform().localPosition().y;
            since_ = engine().time();
        } else {
            glm::vec3 p = m->transform().localPosition();
            m->transform().setLocalPosition({p.x, restY_, p.z});
        }
        m->setActive(on);
        shown_ = on;
    }
    if (!on) return;
    // A slow bob catches the eye without pulling it.
    glm::vec3 p = m->transform().localPosition();
    p.y = restY_ + 0.12f * float(std::sin((engine().time() - since_) * 4.0));
    m->transform().setLocalPosition(p);
}

}  // namespace ct
