#include "mission/MissionModule.h"

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelManager.h"
#include "mission/Timer.h"

namespace ct {

void registerMission() {
    types().add<GamePlayManager>("GamePlayManager");
    types().add<LevelManager>("LevelManager");
    types().add<DialogScript>("DialogScript");
    types().add<Timer>("Timer");
}

}  // namespace ct
