/*
 * Puts the mission's texts on screen in two boxes, one for dialogue and one for objectives, and
 * takes the HUD away while either is up. Both show calls set the text and hide the main canvas
 * that GamePlayManager holds; the objective box hides the minimap too. Closing a dialogue gives
 * the canvas back at once, while closing an objective goes through a delayed showCanvas.
 */
#include "mission/DialogScript.h"

#include "mission/GamePlayManager.h"
#include "platform/ui/Button.h"

namespace ct {

void DialogScript::reflect(TypeBuilder<DialogScript>& t) {
    t.field("gpm", &DialogScript::gpm)
        .field("dialogText", &DialogScript::dialogText)
        .field("dialogBox", &DialogScript::dialogBox)
        .field("objText", &DialogScript::objText)
        .field("objBox", &DialogScript::objBox)
        .field("objOkBtn", &DialogScript::objOkBtn)
        .field("dialogOkBtn", &DialogScript::dialogOkBtn)
        .field("objLine", &DialogScript::objLine)
        .method("showDialogBox", &DialogScript::showDialogBox)
        .method("hideDialogBox", &DialogScript::hideDialogBox)
        .method("showObjectiveBox", &DialogScript::showObjectiveBox)
        .method("hideObjBox", &DialogScript::hideObjBox)
        .method("showCanvas", &DialogScript::showCanvas);
}

void DialogScript::showDialogBox(std::string textToShow) {
    // The box is its own button; it takes no press while its text changes.
    Button* box = dialogBox->getComponent<Button>();
    if (box) box->interactable = false;
    dialogBox->setActive(true);
    gpm->mainCanvas->setActive(false);
    dialogText->text = std::move(textToShow);
    if (box) box->interactable = true;
}

void DialogScript::hideDialogBox() {
    dialogBox->setActive(false);
    gpm->mainCanvas->setActive(true);
}

void DialogScript::showObjectiveBox(std::string textToShow) {
    if (Text* line = objLine.get()) {
        // Copied here, before the move below takes the string; in the other order the HUD line
        // could end up without its text.
        line->text = textToShow;
        line->gameObject().setActive(true);
    }
    objText->text = std::move(textToShow);
    objBox->setActive(true);
    gpm->mainCanvas->setActive(false);
    gpm->minimap->setActive(false);
}

void DialogScript::hideObjBox() {
    objBox->setActive(false);
    // The HUD and the minimap come back 1.5 seconds after the box closes, through the showCanvas
    // row registered in reflect.
    invoke("showCanvas", 1.5f);
}

void DialogScript::showCanvas() {
    gpm->mainCanvas->setActive(true);
    gpm->minimap->setActive(true);
}

}  // namespace ct
