#pragma once

namespace ct {

// Registers the civilians' and runners' script types.
void registerEnemies();

}  // namespace ct
