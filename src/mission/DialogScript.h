#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ct {

class GamePlayManager;

// The dialogue box and the objective box. They keep no story state: the
// mission script says what they show, and a press on either runs its next step.
class DialogScript : public Component {
public:
    Ref<GamePlayManager> gpm;
    Ref<Text> dialogText;
    Ref<GameObject> dialogBox;
    Ref<Text> objText;
    Ref<GameObject> objBox;
    Ref<GameObject> objOkBtn;
    Ref<GameObject> dialogOkBtn;
    // The objective in force, one line on the HUD once its box has closed
    // (optional: a scene without it shows the box alone).
    Ref<Text> objLine;

    static void reflect(TypeBuilder<DialogScript>& t);

    void showDialogBox(std::string textToShow);
    void hideDialogBox();
    void showObjectiveBox(std::string textToShow);
    void hideObjBox();
    void showCanvas();
};

}  // namespace ct
