#pragma once

namespace ct {

// Names the run-wide globals for the console (`global.NAME`).
void registerState();

}  // namespace ct
