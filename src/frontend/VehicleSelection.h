#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ct {

// The car screen: the large and the small car, one on show at a time.
class VehicleSelection : public Component {
public:
    Ref<AudioSource> btnSound;
    Ref<GameObject> largeCar;
    Ref<GameObject> smallCar;
    Ref<Text> carName;
    int currentCar = 1;

    static void reflect(TypeBuilder<VehicleSelection>& t);

    void start() override;
    void update() override;

    void nextCar();
    void prevCar();
    void toLevelSelection();
    void toMainMenu();

private:
    int loggedCar_ = -1;
};

}  // namespace ct
