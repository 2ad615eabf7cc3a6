#pragma once

namespace ct {

// Registers the animation module's component types.
void registerAnim();

}  // namespace ct
