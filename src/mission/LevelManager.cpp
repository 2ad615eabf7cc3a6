#include "mission/LevelManager.h"

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/RefList.h"
#include "platform/core/Engine.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "state/GameConstants.h"

namespace ct {

void LevelManager::reflect(TypeBuilder<LevelManager>& t) {
    t.field("testMode", &LevelManager::testMode)
        .field("gpm", &LevelManager::gpm)
        .field("levels", &LevelManager::levels)
        .field("startingPoints", &LevelManager::startingPoints)
        .field("vinniePoint", &LevelManager::vinniePoint)
        .field("donaldPoint", &LevelManager::donaldPoint)
        .field("alphonsePoint", &LevelManager::alphonsePoint)
        .field("vinnieGarage", &LevelManager::vinnieGarage)
        .field("level1CutScene", &LevelManager::level1CutScene)
        .field("level1Phone", &LevelManager::level1Phone)
        .field("level1Car", &LevelManager::level1Car)
        .field("level1CSCam", &LevelManager::level1CSCam)
        .field("level1FrogCSCam", &LevelManager::level1FrogCSCam)
        .field("level1CSHero", &LevelManager::level1CSHero)
        .field("level1CSFrog", &LevelManager::level1CSFrog)
        .field("level2SUV", &LevelManager::level2SUV)
        .field("level3Car", &LevelManager::level3Car)
        .field("level4Obj", &LevelManager::level4Obj)
        .field("level5Obj", &LevelManager::level5Obj)
        .field("level6Obj", &LevelManager::level6Obj)
        .field("level7Obj", &LevelManager::level7Obj)
        .field("level8Obj", &LevelManager::level8Obj)
        .field("level9Obj", &LevelManager::level9Obj)
        .field("level", &LevelManager::level)
        .field("character", &LevelManager::character)
        .method("loadLevel", &LevelManager::loadLevel)
        .method("loadLevel1", &LevelManager::loadLevel1)
        .method("fade", &LevelManager::fade)
        .method("changeControls", &LevelManager::changeControls);
}

void LevelManager::awake() {
    if (!testMode) return;
    const int count = static_cast<int>(levels.size());
    if (level < 1 || level > count) {
        logError("LevelManager.level " + std::to_string(level) + " is not a level (1 to " +
                 std::to_string(count) + "); level " + std::to_string(GameConstants::activeLevel) +
                 " is kept");
    } else {
        GameConstants::activeLevel = level;
    }
    GameConstants::activeCharacter = character;
}

void LevelManager::start() { loadLevel(); }

const char* LevelManager::firstObjective(int level) {
    switch (level) {
        case 2:
        case 3:
        case 4:
            return "Goto Roode's Place For Next Mission";
        case 5:
        case 6:
            return "Goto Uncle Ronnie's Place For Next Mission";
        case 7:
            return "Goto Boss Alphonse Place For Next Mission Its the A in the MiniMap";
        case 8:
        case 9:
            return "Goto Boss Alphonse Place For Next Mission";
        case 10:
            return kFreeRoamObjective;
        default:
            return "";
    }
}

void LevelManager::placePlayer(int index) {
    GameObject& point = refAt(startingPoints, index, "LevelManager", "startingPoints");
    Transform& hero = gpm->player->transform();
    hero.setPosition(point.transform().position());
    hero.setRotation(point.transform().rotation());
}

void LevelManager::loadLevel() {
    const int n = GameConstants::activeLevel;
    if (n < 1 || n > static_cast<int>(levels.size())) {
        logError("LevelManager.loadLevel: level " + std::to_string(n) +
                 " is not in this scene (levels 1 to " + std::to_string(levels.size()) + ")");
        return;
    }
    if (n == 1) {
        refAt(levels, 0, "LevelManager", "levels").setActive(true);
        gpm->mainCanvas->setActive(false);
        gpm->minimap->setActive(false);
        gpm->gameControl();
    } else if (n <= 10) {
        // Level 10 is set up like a story level: without the on-foot camera
        // nothing would show the city at all.
        refAt(levels, n - 1, "LevelManager", "levels").setActive(true);
        gpm->mainCam->setActive(true);
        gpm->dialogScript->showObjectiveBox(firstObjective(n));
        placePlayer(n - 1);
    } else {
        // Levels past the story and the free roam only place the hero.
        refAt(levels, n - 1, "LevelManager", "levels").setActive(true);
        placePlayer(n - 1);
    }
}

void LevelManager::loadLevel1() {
    level1CutScene->setActive(false);
    placePlayer(0);
    gpm->gameControl();
}

void LevelManager::fade() { gpm->fadeIn(1.5f); }

void LevelManager::changeControls() {
    // The on-foot camera's third-person distance and height.
    ThirdPersonCamera* cam = gpm->mainCam->getComponent<ThirdPersonCamera>();
    if (!cam) throw MissingReference("LevelManager", "gpm.mainCam's ThirdPersonCamera");
    cam->distance = 8.1f;
    cam->height = 5.5f;
}

}  // namespace ct
