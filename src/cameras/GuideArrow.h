#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The guide arrow on the HUD. The mission points the direction arrow (an
// object over the hero, or over his car, with a MyLookAt) at where he must
// go; this turns the CompassArrow on its own object to show that way on the
// ground as the camera on screen sees it, and writes the distance into
// `distanceText`. The arrow, the plate behind it (an Image beside it) and the
// distance show while the direction arrow's target is awake (a site switched
// on, a foe standing), whether or not the direction arrow itself is shown.
class GuideArrow : public Component {
public:
    Ref<GameObject> arrow;
    Ref<GameObject> distanceText;  // optional: an object with a Text for "120 m"

    static void reflect(TypeBuilder<GuideArrow>& t);
    void lateUpdate() override;
};

}  // namespace ct
