#include "app/modules/Modules.h"

#include "platform/core/CoreTypes.h"
#include "platform/ui/UiTypes.h"

namespace ct {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    registerCore();
    registerUi();
}

}  // namespace ct
