#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Gameplay: leaves only the car that goes with the chosen number on the street.
class SelectVehicle : public Component {
public:
    Ref<GameObject> largeCar;
    Ref<GameObject> smallCar;

    static void reflect(TypeBuilder<SelectVehicle>& t);

    void start() override;
};

}  // namespace ct
