/*
 * Adds the arsenal's script classes to the registry that types() returns, each under a string
 * equal to its class name.
 */
#include "arsenal/ArsenalModule.h"

#include "arsenal/Grenade.h"
#include "arsenal/GunRow.h"
#include "arsenal/HeartBeat.h"
#include "arsenal/HomingMissile.h"
#include "arsenal/MuzzleFire.h"

namespace ct {

void registerArsenal() {
    types().add<MuzzleFire>("MuzzleFire");
    types().add<HeartBeat>("HeartBeat");
    types().add<GunRow>("GunRow");
    types().add<Grenade>("Grenade");
    types().add<HomingMissile>("HomingMissile");
}

}  // namespace ct
