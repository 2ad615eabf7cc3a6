/*
 * Adds one component type, Camera, to the registry under that name.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Camera.h"
#include "platform/core/Reflection.h"

namespace ct {

void registerCore() { types().add<Camera>("Camera"); }

}  // namespace ct
