#pragma once

namespace ct {

// Registers the audio module's component types.
void registerAudio();

}  // namespace ct
