/*
 * Adds four component types to the shared registry, each under a string equal to its class name,
 * and then adds the stock models.
 */
#include "platform/core/CoreModule.h"

#include "platform/core/Camera.h"
#include "platform/core/Light.h"
#include "platform/core/MeshShape.h"
#include "platform/core/Reflection.h"
#include "platform/core/ShowWhileTagged.h"
#include "platform/core/StockModels.h"

namespace ct {

void registerCore() {
    types().add<Camera>("Camera");
    types().add<MeshShape>("MeshShape");
    types().add<Light>("Light");
    types().add<ShowWhileTagged>("ShowWhileTagged");
    addStockModels();
}

}  // namespace ct
