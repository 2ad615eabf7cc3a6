/*
 * Uses currentCar as a working copy of the choice: start takes it from GC::activeCharacter, the
 * arrow buttons change it, and update shows the matching car and name on each frame. Only
 * toLevelSelection writes it back, so leaving for the main menu drops the change.
 */
#include "frontend/VehicleSelection.h"

#include "platform/core/Engine.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void VehicleSelection::reflect(TypeBuilder<VehicleSelection>& t) {
    t.field("btnSound", &VehicleSelection::btnSound)
        .field("largeCar", &VehicleSelection::largeCar)
        .field("smallCar", &VehicleSelection::smallCar)
        .field("carName", &VehicleSelection::carName)
        .field("currentCar", &VehicleSelection::currentCar)
        .method("nextCar", &VehicleSelection::nextCar)
        .method("prevCar", &VehicleSelection::prevCar)
        .method("toLevelSelection", &VehicleSelection::toLevelSelection)
        .method("toMainMenu", &VehicleSelection::toMainMenu);
}

void VehicleSelection::start() { currentCar = GC::activeCharacter; }

void VehicleSelection::update() {
    // Once per change, not every frame: the log is kept in memory for the whole run.
    if (currentCar != loggedCar_) {
        logDebug("currentCar: " + std::to_string(currentCar));
        loggedCar_ = currentCar;
    }
    // The buttons just change the number and leave the display to this step. A value other than 1
    // or 2 leaves the cars and the name as they are.
    if (currentCar == 1) {
        largeCar->setActive(true);
        smallCar->setActive(false);
        carName->text = "Luxury Saloon";
    } else if (currentCar == 2) {
        largeCar->setActive(false);
        smallCar->setActive(true);
        carName->text = "HunchBack Coupe";
    }
}

void VehicleSelection::nextCar() {
    // Wraps round: from car 2 the number becomes 3 and then 1.
    currentCar += 1;
    if (currentCar > 2) currentCar = 1;
}

void VehicleSelection::prevCar() {
    // Stops at car 1 instead of wrapping.
    if (currentCar > 1) currentCar -= 1;
}

void VehicleSelection::toLevelSelection() {
    GC::activeCharacter = currentCar;
    btnSound->play();
    engine().loadScene("LevelSelection");
}

void VehicleSelection::toMainMenu() {
    btnSound->play();
    engine().loadScene("MainMenu");
}

}  // namespace ct
