#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The first-launch intro: two staged shots, three sound effects and two
// screen fades on a fixed timetable of delayed calls, ending in the main
// menu. Later launches hand over to the main menu at once.
class CutSceneScript : public Component {
public:
    Ref<GameObject> firstScene;
    Ref<GameObject> secondScene;
    Ref<GameObject> loading;
    std::vector<Ref<AudioSource>> meteorSound;

    static void reflect(TypeBuilder<CutSceneScript>& t);

    void awake() override;
    void start() override;

    void test();
    void fade();
    void fadeIn(float time);
    void fadeOut();
    void second();
    void fade2();
    void mainMenu();

private:
    bool skipping_ = false;
};

}  // namespace ct
