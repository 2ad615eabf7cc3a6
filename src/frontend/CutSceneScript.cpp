/*
 * Runs the intro as a chain of delayed calls, each step scheduling the next. Counted from start,
 * sounds play at 0, 1 and 2 seconds, the first fade begins at 7, the shots swap at 8.2, the second
 * fade begins at 23.2 and the menu loads at 24.4. awake decides first whether the intro plays at
 * all and tells start through skipping_.
 */
#include "frontend/CutSceneScript.h"

#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/ScreenFade.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void CutSceneScript::reflect(TypeBuilder<CutSceneScript>& t) {
    t.field("firstScene", &CutSceneScript::firstScene)
        .field("secondScene", &CutSceneScript::secondScene)
        .field("loading", &CutSceneScript::loading)
        .field("meteorSound", &CutSceneScript::meteorSound)
        .method("test", &CutSceneScript::test)
        .method("fade", &CutSceneScript::fade)
        .method("fadeIn", &CutSceneScript::fadeIn)
        .method("fadeOut", &CutSceneScript::fadeOut)
        .method("second", &CutSceneScript::second)
        .method("fade2", &CutSceneScript::fade2)
        .method("mainMenu", &CutSceneScript::mainMenu);
}

void CutSceneScript::awake() {
    Prefs& prefs = engine().prefs();
    if (prefs.getInt(GC::entryCheck, 0) != 1) {
        // Saved with the store's next save: a first run killed mid-intro sees it again.
        prefs.setInt(GC::entryCheck, 1);
        return;
    }
    // start reads this flag, so it has to be set here, before start runs.
    skipping_ = true;
    loading->setActive(true);
    engine().loadScene("MainMenu");
}

void CutSceneScript::start() {
    // The menu is already on its way; no sound should start under the loading screen.
    if (skipping_) return;
    refAt(meteorSound, 0, "CutSceneScript", "meteorSound").play();
    refAt(meteorSound, 1, "CutSceneScript", "meteorSound").playDelayed(1.0f);
    invoke("test", 2.0f);
    invoke("fade", 7.0f);
}

void CutSceneScript::test() { refAt(meteorSound, 2, "CutSceneScript", "meteorSound").play(); }

void CutSceneScript::fade() {
    fadeIn(1.5f);
    // The swap comes 1.2 seconds into a 1.5 second fade, when the screen is mostly but not fully
    // covered.
    invoke("second", 1.2f);
}

// Also books its own fadeOut: with `time` at 1.5 the cover is complete for 0.5 seconds before it
// lifts. A `time` above 2 would be cut short by it.
void CutSceneScript::fadeIn(float time) {
    ScreenFade& f = ScreenFade::get();
    f.add();
    f.fadeTo(1.0f, time);
    invoke("fadeOut", 2.0f);
}

void CutSceneScript::fadeOut() {
    ScreenFade& f = ScreenFade::get();
    f.add();
    f.fadeTo(0.0f, 0.8f);
}

void CutSceneScript::second() {
    firstScene->setActive(false);
    secondScene->setActive(true);
    invoke("fade2", 15.0f);
}

void CutSceneScript::fade2() {
    fadeIn(1.5f);
    invoke("mainMenu", 1.2f);
}

void CutSceneScript::mainMenu() { engine().loadScene("MainMenu"); }

}  // namespace ct
