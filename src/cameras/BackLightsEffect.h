#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// A car's rear lamps: the two sets light in turn every `frequency` seconds.
class BackLightsEffect : public Component {
public:
    std::vector<Ref<GameObject>> firstLights;
    std::vector<Ref<GameObject>> secondLights;
    float frequency = 0.5f;

    static void reflect(TypeBuilder<BackLightsEffect>& t);
    void start() override;
    void showFirstLight();
    void showSecondLight();

private:
    void light(bool firstOn);
};

}  // namespace ct
