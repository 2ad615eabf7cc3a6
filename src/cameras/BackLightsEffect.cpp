/*
 * Alternates two groups of objects by switching them active and inactive. showFirstLight and
 * showSecondLight each set both groups through light and then schedule the other, so a full cycle
 * lasts twice the frequency value: 1 s at the default 0.5.
 */
#include "cameras/BackLightsEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"

namespace ct {

void BackLightsEffect::reflect(TypeBuilder<BackLightsEffect>& t) {
    t.field("firstLights", &BackLightsEffect::firstLights)
        .field("secondLights", &BackLightsEffect::secondLights)
        .field("frequency", &BackLightsEffect::frequency)
        .method("showFirstLight", &BackLightsEffect::showFirstLight)
        .method("showSecondLight", &BackLightsEffect::showSecondLight);
}

void BackLightsEffect::start() { showFirstLight(); }

void BackLightsEffect::light(bool firstOn) {
    // Paired by index: the second list must be at least as long as the first.
    for (size_t i = 0; i < firstLights.size(); ++i) {
        // The first list sets the count, so extra entries in the second list are left as they are.
        refAt(firstLights, int(i), "BackLightsEffect", "firstLights").setActive(firstOn);
        refAt(secondLights, int(i), "BackLightsEffect", "secondLights").setActive(!firstOn);
    }
}

void BackLightsEffect::showFirstLight() {
    light(true);
    invoke("showSecondLight", frequency);
}

void BackLightsEffect::showSecondLight() {
    light(false);
    invoke("showFirstLight", frequency);
}

}  // namespace ct
