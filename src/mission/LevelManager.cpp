/*
 * Sets up the level in play when the gameplay scene starts. In test mode awake first overrides the
 * global level and character with the component's own fields, so it has to run before start, which
 * reads the level through loadLevel. That switches on the level's scene object and then either
 * hands over to a cutscene or places the hero. A cutscene level gets its hero placed later, by
 * loadLevel1.
 */
#include "mission/LevelManager.h"

#include "mission/DialogScript.h"
#include "mission/GamePlayManager.h"
#include "mission/Levels.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/packages/ThirdPersonCamera.h"
#include "state/GameConstants.h"

namespace ct {

// The names given here are what level files refer to: checkObject and missionObject look fields up
// by these strings, so renaming one breaks each level file that uses it.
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
        .field("level1CSNext", &LevelManager::level1CSNext)
        .method("loadLevel", &LevelManager::loadLevel)
        .method("loadLevel1", &LevelManager::loadLevel1)
        .method("fade", &LevelManager::fade)
        .method("changeControls", &LevelManager::changeControls);
}

void LevelManager::awake() {
    if (!testMode) return;
    const int count = static_cast<int>(levels.size());
    // With nine entries in levels, 1 and 9 pass while 0 and 10 are logged and leave the active
    // level alone.
    if (level < 1 || level > count) {
        logError("LevelManager.level " + std::to_string(level) + " is not a level (1 to " +
                 std::to_string(count) + "); level " + std::to_string(GameConstants::activeLevel) +
                 " is kept");
    } else {
        GameConstants::activeLevel = level;
    }
    // A refused level number does not hold this back: the character is set either way.
    GameConstants::activeCharacter = character;
}

void LevelManager::start() { loadLevel(); }

// The index counts from 0, so level 1 starts at startingPoints[0].
void LevelManager::placePlayer(int index) {
    GameObject& point = refAt(startingPoints, index, "LevelManager", "startingPoints");
    Transform& hero = gpm->player->transform();
    hero.setPosition(point.transform().position());
    hero.setRotation(point.transform().rotation());
}

void LevelManager::loadLevel() {
    const LevelDefinition& def = currentLevel();
    const int n = def.number;
    // The level table also answers for numbers it does not define, so the number is checked
    // against this scene's own list before it is used as an index.
    if (n < 1 || n > static_cast<int>(levels.size())) {
        logError("LevelManager.loadLevel: level " + std::to_string(n) +
                 " is not in this scene (levels 1 to " + std::to_string(levels.size()) + ")");
        return;
    }
    refAt(levels, n - 1, "LevelManager", "levels").setActive(true);
    // Returning here skips the camera switch and the placing below, so a definition's camera flag
    // has no effect on a cutscene level.
    if (def.start == LevelStart::Cutscene) {
        // The hero stays where the scene put him until the cutscene ends.
        gpm->mainCanvas->setActive(false);
        gpm->minimap->setActive(false);
        gpm->gameControl();
        return;
    }
    // A false flag leaves the camera as the scene has it; it does not switch it off.
    if (def.camera) gpm->mainCam->setActive(true);
    if (def.start == LevelStart::Objective) gpm->dialogScript->showObjectiveBox(def.objective);
    placePlayer(n - 1);
}

// Ends the cutscene and makes up for the placing loadLevel skipped. It uses the first starting
// point whatever level is active.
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
