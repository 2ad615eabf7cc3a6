#include "state/StateModule.h"

#include "platform/console/Globals.h"
#include "state/GameConstants.h"

namespace ct {

void registerState() {
    Globals& g = globals();
    g.add("activeLevel", &GameConstants::activeLevel);
    g.add("activeCharacter", &GameConstants::activeCharacter);
    g.add("isLevelComplete", &GameConstants::isLevelComplete);
    g.add("isLevelFail", &GameConstants::isLevelFail);
    g.add("enemyDeadCount", &GameConstants::enemyDeadCount);
    g.add("firstObjectiveCleared", &GameConstants::firstObjectiveCleared);
    g.add("policeCarMax", &GameConstants::policeCarMax);
    g.add("swatCarMax", &GameConstants::swatCarMax);
    g.add("civilianDeadCount", &GameConstants::civilianDeadCount);
    g.add("policeDeadCount", &GameConstants::policeDeadCount);
    g.add("activeCivilians", &GameConstants::activeCivilians);
    g.add("isAlert", &GameConstants::isAlert);
    g.add("enterCarCheck", &GameConstants::enterCarCheck);
    g.add("grenadeCheck", &GameConstants::grenadeCheck);
    g.add("pauseCheck", &GameConstants::pauseCheck);
    g.add("snowCheck", &GameConstants::snowCheck);
    g.add("policyPanelOn", &GameConstants::policyPanelOn);
    g.add("rateUsCount", &GameConstants::rateUsCount);
}

}  // namespace ct
