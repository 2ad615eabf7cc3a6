#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class Camera;

// Fills the city around the gameplay camera it sits on: every 3 s one walker
// somewhere within 100 m on the navigation mesh, and police and SWAT cars at
// spawn nodes 200 to 250 m away that the camera cannot see, up to the caps
// the wanted stars set, one car a node and never on top of another car.
class CreateAI : public Component {
public:
    int nodeMask = ~0;
    bool createVehicles = true;
    bool createHumans = true;
    Prefab policeCar;
    Prefab swatCar;
    std::vector<Prefab> civilian;  // entry 0 is never chosen
    int policeAICount = 0;
    int swatAICount = 0;
    int maxAI = 10;

    static void reflect(TypeBuilder<CreateAI>& t);

    void start() override;

    void myUpdate();
    void testing();
    void InstantiateVehicle(GameObject* node);
    void CeateAIHuman(const Prefab& AIHuman);

private:
    void vehiclePass();
    void place(const Prefab& car, GameObject& node, const char* line);
    bool clearOfCars(const glm::vec3& spot) const;
    std::vector<glm::vec3> placedThisPass_;
    Camera& camera() const;
};

}  // namespace ct
