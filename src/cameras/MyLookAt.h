#pragma once
#include "platform/core/Engine.h"

namespace ct {

// Turns its object to face a target every frame (the direction arrow).
class MyLookAt : public Component {
public:
    Ref<GameObject> target;

    static void reflect(TypeBuilder<MyLookAt>& t);
    void update() override;
};

}  // namespace ct
