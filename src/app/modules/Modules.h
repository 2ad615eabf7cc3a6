#pragma once

namespace ct {

// Registers every component type of the engine and the game, once. The program,
// the tests and the benchmarks all start here, so nothing relies on static
// constructors surviving the linker.
void registerAll();

}  // namespace ct
