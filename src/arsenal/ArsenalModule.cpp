#include "arsenal/ArsenalModule.h"

#include "arsenal/HeartBeat.h"
#include "arsenal/MuzzleFire.h"

namespace ct {

void registerArsenal() {
    types().add<MuzzleFire>("MuzzleFire");
    types().add<HeartBeat>("HeartBeat");
}

}  // namespace ct
