#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The front end's hub: prepares the run (saved-progress default, ads,
// analytics, orientation), routes to the selection screens, opens the store
// pages, and answers the back key with an exit confirmation.
class MainMenu : public Component {
public:
    Ref<AudioSource> btnSound;
    Ref<GameObject> exitPanel;

    static void reflect(TypeBuilder<MainMenu>& t);

    void start() override;
    void update() override;

    void toCharacterSelection();
    void toLevelSelection();
    void toVehicleSelection();
    void RateUs();
    void Marketing();
    void MoreApps();
    void toggleExitScreen(int val);
    void YesExit();
    void NoResumePlay();
};

}  // namespace ct
