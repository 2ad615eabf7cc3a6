#pragma once

namespace ct {

// Registers our stand-ins for the character, vehicle, path-follow and
// auto-mover packages.
void registerPackages();

}  // namespace ct
