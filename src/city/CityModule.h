#pragma once

namespace ct {

// Registers the traffic cars' and walkers' script types.
void registerCity();

}  // namespace ct
