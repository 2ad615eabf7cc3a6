#pragma once

namespace ct {

// Registers the mission flow scripts (the hub, level setup, the boxes and the
// timer) and the keys that press the hub's on-screen buttons.
void registerMission();

}  // namespace ct
