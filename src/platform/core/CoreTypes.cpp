#include "platform/core/CoreTypes.h"

namespace ct {

void registerCore() {}

}  // namespace ct
