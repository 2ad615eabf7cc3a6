#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace ct {

class MeshShape;

// Rolls and steers the wheels of the car shapes on show, after the frame's
// late updates. Only cars join, so the thousands of other shapes of a city
// take no part in the frame.
class CarWheels : public System {
public:
    // The running engine's, added on first use.
    static CarWheels& of(Engine& e);

    void add(MeshShape& car);
    void remove(const Component& car);

    void lateUpdate() override;
    void componentDestroyed(Component& c) override { remove(c); }

private:
    std::vector<MeshShape*> cars_;
};

}  // namespace ct
