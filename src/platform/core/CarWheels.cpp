/*
 * Keeps a list of car shapes and rolls their wheels once a frame by the scaled frame time, so they
 * stand still when time does.
 */
#include "platform/core/CarWheels.h"

#include <algorithm>

#include "platform/core/MeshShape.h"

namespace ct {

CarWheels& CarWheels::of(Engine& e) {
    if (auto* s = e.system<CarWheels>()) return *s;
    return e.addSystem(std::make_unique<CarWheels>());
}

void CarWheels::add(MeshShape& car) {
    // A car listed twice would roll twice a frame.
    if (std::find(cars_.begin(), cars_.end(), &car) == cars_.end()) cars_.push_back(&car);
}

void CarWheels::remove(const Component& car) {
    const auto it = std::find(cars_.begin(), cars_.end(), &car);
    if (it != cars_.end()) cars_.erase(it);
}

void CarWheels::lateUpdate() {
    const float dt = engine().deltaTime();
    for (MeshShape* car : cars_) car->rollWheels(dt);
}

}  // namespace ct
