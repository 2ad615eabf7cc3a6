#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

class GamePlayManager;

// Sets up the level being played when the gameplay scene starts, and holds
// the mission's meeting points and per-level objects for the mission script.
class LevelManager : public Component {
public:
    bool testMode = false;
    Ref<GamePlayManager> gpm;
    std::vector<Ref<GameObject>> levels;
    std::vector<Ref<GameObject>> startingPoints;
    Ref<GameObject> vinniePoint;
    Ref<GameObject> donaldPoint;
    Ref<GameObject> alphonsePoint;
    Ref<GameObject> vinnieGarage;
    Ref<GameObject> level1CutScene;
    Ref<GameObject> level1Phone;
    Ref<GameObject> level1Car;
    Ref<GameObject> level1CSCam;
    Ref<GameObject> level1FrogCSCam;
    Ref<GameObject> level1CSHero;
    Ref<GameObject> level1CSFrog;
    Ref<GameObject> level2SUV;
    Ref<GameObject> level3Car;
    Ref<GameObject> level4Obj;
    Ref<GameObject> level5Obj;
    Ref<GameObject> level6Obj;
    Ref<GameObject> level7Obj;
    Ref<GameObject> level8Obj;
    Ref<GameObject> level9Obj;
    int level = 1;
    int character = 1;
    // Over the potion shot: Enter or a click moves the story on.
    Ref<GameObject> level1CSNext;

    static void reflect(TypeBuilder<LevelManager>& t);

    void awake() override;
    void start() override;

    void loadLevel();
    void loadLevel1();
    void fade();
    void changeControls();

    // Puts the hero at a starting point: its position, then its rotation.
    void placePlayer(int index);
};

}  // namespace ct
