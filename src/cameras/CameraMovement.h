#pragma once
#include "platform/core/Engine.h"

namespace ct {

// A free camera: arrow keys and the scroll wheel move it along the world axes,
// dragging with the primary pointer turns it.
class CameraMovement : public Component {
public:
    float speed = 2.0f;
    float zoomSpeed = 2.0f;
    float minY = -45.0f;
    float maxY = 45.0f;
    float sensX = 100.0f;
    float sensY = 100.0f;
    float rotationY = 0.0f;
    float rotationX = 0.0f;

    static void reflect(TypeBuilder<CameraMovement>& t);
    void update() override;
};

}  // namespace ct
