#include "cameras/GuideArrow.h"

#include <cmath>
#include <string>

#include "cameras/FollowTarget.h"
#include "cameras/MyLookAt.h"
#include "platform/core/Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/CompassArrow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ct {

void GuideArrow::reflect(TypeBuilder<GuideArrow>& t) {
    t.field("arrow", &GuideArrow::arrow).field("distanceText", &GuideArrow::distanceText);
}

void GuideArrow::lateUpdate() {
    auto* compass = getComponent<CompassArrow>();
    if (!compass) {
        logError("GuideArrow on '" + objectPath(&gameObject()) + "' has no CompassArrow to turn");
        setEnabled(false);
        return;
    }
    GameObject* from = arrow.get();
    auto* look = from ? from->getComponent<MyLookAt>() : nullptr;
    // Shown while where it leads is still to be reached, even where the
    // level hides the arrow over the hero: the HUD's guide is all a player
    // on the way to a site has besides the minimap.
    GameObject* to = look ? look->lead() : nullptr;
    const Camera* cam = Camera::current();
    const bool shown = from && to && !MyLookAt::isDown(*to) && cam;
    compass->setEnabled(shown);
    if (auto* plate = getComponent<Image>()) plate->setEnabled(shown);
    GameObject* distance = distanceText.get();
    if (distance && distance->activeSelf() != shown) distance->setActive(shown);
    Text* label = distance ? distance->getComponent<Text>() : nullptr;
    if (!shown) return;
    // A switched-off arrow stays where it was left; measure from the hero.
    if (!from->activeInHierarchy())
        if (auto* follow = from->getComponent<FollowTarget>()) follow->place();
    const glm::vec3 way = to->transform().position() - from->transform().position();
    const glm::vec3 view = cam->transform().forward();
    const float bearing = std::atan2(way.x, way.z) * math::kRad2Deg;
    const float facing = std::atan2(view.x, view.z) * math::kRad2Deg;
    compass->heading = math::deltaAngle(facing, bearing);
    if (label) {
        const float metres = glm::length(glm::vec2(way.x, way.z));
        label->text = std::to_string(static_cast<int>(std::lround(metres))) + " m";
    }
}

}  // namespace ct
