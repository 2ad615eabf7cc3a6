#pragma once

namespace ct {

// Registers the game's own camera and pointing scripts.
void registerCameras();

}  // namespace ct
