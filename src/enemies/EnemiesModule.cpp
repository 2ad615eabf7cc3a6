#include "enemies/EnemiesModule.h"

#include "enemies/DestroyGameObject.h"
#include "enemies/EnemyScript.h"

namespace ct {

void registerEnemies() {
    types().add<DestroyGameObject>("DestroyGameObject");
    types().add<EnemyScript>("EnemyScript");
}

}  // namespace ct
