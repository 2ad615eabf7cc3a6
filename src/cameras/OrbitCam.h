#pragma once
#include "platform/core/Engine.h"

namespace ct {

// Orbits a target at a fixed distance; pointer drags with button 1 give it a
// turn momentum that dies away.
class OrbitCam : public Component {
public:
    Ref<GameObject> target;
    float distance = 5.0f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float smoothTime = 2.0f;
    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;

    static void reflect(TypeBuilder<OrbitCam>& t);
    void start() override;
    void lateUpdate() override;
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace ct
