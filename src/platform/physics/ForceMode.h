#pragma once

namespace ct {

// How a force given to a rigid body is applied.
enum class ForceMode {
    Force,           // newtons, over one physics step
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

}  // namespace ct
