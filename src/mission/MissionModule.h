#pragma once

namespace ct {

// Registers the mission flow scripts: the hub, level setup, the boxes and the timer.
void registerMission();

}  // namespace ct
