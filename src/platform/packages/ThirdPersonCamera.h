#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The on-foot camera: orbits the hero while the secondary pointer button is
// held (the mouse's right button) and by the look axes (a pad's right stick),
// keeps its angle while he turns, and pulls in when a wall would come
// between them. Each time it is switched on it starts behind him.
class ThirdPersonCamera : public Component {
public:
    static void reflect(TypeBuilder<ThirdPersonCamera>& t);
    void onEnable() override;
    void lateUpdate() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Puts the camera behind the target at once, level with the default pitch.
    void snapBehind();

    Ref<GameObject> target;
    float distance = 3.5f;
    float height = 1.6f;        // pivot above the hero's feet
    float rightOffset = 0.4f;   // over the right shoulder
    float sensitivity = 3.0f;   // degrees per unit of pointer axis (0.1 per pixel dragged)
    float stickSpeed = 150.0f;  // degrees per second at full look stick
    float minPitch = -30.0f;
    float maxPitch = 60.0f;
    float startPitch = 12.0f;
    float wallMargin = 0.3f;  // kept between the camera and a wall behind it
    int lookButton = 1;
    std::string lookAxisX = "Mouse X";
    std::string lookAxisY = "Mouse Y";
    std::string stickAxisX = "Look X";
    std::string stickAxisY = "Look Y";

private:
    float yaw_ = 0.0f;
    float pitch_ = 12.0f;
    bool snap_ = true;
};

}  // namespace ct
