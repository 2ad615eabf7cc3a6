#pragma once

namespace ct {

// Registers the arsenal's scripts (the officers' guns, the heart on the HUD, grenades and
// missiles).
void registerArsenal();

}  // namespace ct
