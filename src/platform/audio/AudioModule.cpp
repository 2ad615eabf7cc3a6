/*
 * Adds AudioSource to the type registry under that name.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"

namespace ct {

void registerAudio() { types().add<AudioSource>("AudioSource"); }

}  // namespace ct
