/*
 * Shows the large car for chosen number 1 and the small car for any other number, once at start.
 */
#include "frontend/SelectVehicle.h"

#include "state/GameConstants.h"

namespace ct {

void SelectVehicle::reflect(TypeBuilder<SelectVehicle>& t) {
    t.field("largeCar", &SelectVehicle::largeCar).field("smallCar", &SelectVehicle::smallCar);
}

void SelectVehicle::start() {
    const bool large = GameConstants::activeCharacter == 1;
    largeCar->setActive(large);
    smallCar->setActive(!large);
}

}  // namespace ct
