#pragma once

namespace ct {

// Registers the engine's own component types of the core module.
void registerCore();

}  // namespace ct
