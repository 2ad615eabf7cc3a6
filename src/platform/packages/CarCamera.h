#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// Follows the car it is given from behind and above, turning with the car's
// heading; it moves after the frame's updates so it sees where the car ended.
// What stands between the car and that place pulls it in front of it, and
// over the car when that leaves it too little room.
class CarCamera : public Component {
public:
    static void reflect(TypeBuilder<CarCamera>& t);

    // The car to follow; the camera jumps behind a new car at once.
    void setTarget(GameObject* car);
    void lateUpdate() override;

    Ref<GameObject> target;
    float distance = 6.0f;         // metres behind
    float height = 2.5f;           // metres above
    float lookAtHeight = 1.0f;     // aims this high above the car's origin
    float followDamping = 6.0f;    // how fast it closes on its place, per second
    float rotationDamping = 3.0f;  // how fast it swings round behind the car, per second
    float wallMargin = 0.3f;       // radius of the sphere kept clear round the camera
    float minDistance = 5.0f;      // with less room than this behind, it climbs over the car
    float riseHeight = 5.0f;       // how far over the car it climbs with no room at all

private:
    GameObject* last_ = nullptr;
    float yaw_ = 0.0f;
};

}  // namespace ct
