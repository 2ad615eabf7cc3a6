#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The on-foot camera: orbits the hero by the look axes (pointer drags),
// keeps behind his shoulder at a distance and pulls in when a wall would come
// between them.
class ThirdPersonCamera : public Component {
public:
    static void reflect(TypeBuilder<ThirdPersonCamera>& t);
    void start() override;
    void lateUpdate() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    Ref<GameObject> target;
    float distance = 3.5f;
    float height = 1.6f;        // pivot above the hero's feet
    float rightOffset = 0.4f;   // over the right shoulder
    float sensitivity = 3.0f;  // degrees per unit of look axis (0.1 per pixel dragged)
    float minPitch = -30.0f;
    float maxPitch = 60.0f;
    std::string lookAxisX = "Mouse X";
    std::string lookAxisY = "Mouse Y";

private:
    float yaw_ = 0.0f;
    float pitch_ = 10.0f;
};

}  // namespace ct
