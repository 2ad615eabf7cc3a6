/*
 * Fits a car's trigger box to its present tag and shows a mark while the car offers a ride.
 * `awake` records the first trigger box found with its size and centre, and `fixedUpdate` works
 * out the wanted box from that record. `update` asks the car's traffic script for the offer, then
 * switches the mark and bobs its token.
 */
#include "city/RideOffer.h"

#include <cmath>

#include "city/HijackTraffic.h"
#include "city/Traffic.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "state/Tags.h"

namespace ct {

void RideOffer::reflect(TypeBuilder<RideOffer>& t) {
    t.field("mark", &RideOffer::mark).field("kerbReach", &RideOffer::kerbReach);
}

void RideOffer::awake() {
    for (BoxCollider* b : gameObject().getComponentsInChildren<BoxCollider>(true))
        if (b->isTrigger()) {
            volume_ = b;
            size_ = b->size();
            center_ = b->center();
            break;
        }
}

void RideOffer::fixedUpdate() {
    if (kerbReach <= 0.0f || !volume_) return;
    // Starting from the recorded box keeps the widening from adding up, and gives a car that is no
    // longer traffic its first box back.
    glm::vec3 size = size_, center = center_;
    if (gameObject().compareTag(tags::Traffic)) {
        // The left edge stays; the right one moves out to kerbReach.
        const float left = center_.x - size_.x * 0.5f;
        // With width 2 about centre 0 and `kerbReach` 4, left is -1, so the width becomes 5 and
        // the centre 1.5.
        size.x = kerbReach - left;
        center.x = (kerbReach + left) * 0.5f;
    }
    if (volume_->size() == size && volume_->center() == center) return;
    volume_->setSize(size);
    volume_->setCenter(center);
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
    // The token over the roof bobs (the mark's first child); the frame stays on the road.
    GameObject* token = m->children().empty() ? nullptr : m->children().front().get();
    const bool on = offered();
    // Acts only on a change. `shown_` begins false, so the scene has to supply the mark hidden.
    if (on != shown_) {
        if (on) {
            if (token) restY_ = token->transform().localPosition().y;
            since_ = engine().time();
        } else if (token) {
            glm::vec3 p = token->transform().localPosition();
            token->transform().setLocalPosition({p.x, restY_, p.z});
        }
        m->setActive(on);
        shown_ = on;
    }
    if (!on || !token) return;
    // A slow bob catches the eye without pulling it.
    glm::vec3 p = token->transform().localPosition();
    // Counting from `since_` starts the sine at 0, so the token sets out from its rest height
    // without a jump.
    p.y = restY_ + 0.15f * float(std::sin((engine().time() - since_) * 4.0));
    token->transform().setLocalPosition(p);
}

}  // namespace ct
