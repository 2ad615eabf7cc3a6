#pragma once
#include <memory>

#include "platform/core/Ref.h"

namespace ct {

class AdLedger;
class AdUnit;
class GameObject;

// What a player sees of a shown full-screen ad in the window: a neutral
// "Advertisement" card over everything (no unit ids: those go to the log),
// which survives scene loads (a show is usually followed by one) and takes
// every touch until it is closed. An interstitial offers "Close" (Enter or
// Esc); a rewarded ad or video offers "Watch to the end" (Finished, Enter)
// and "Skip" (Skipped, Esc). Headless runs never build it: the ledger closes
// shows itself.
class AdScreen {
public:
    // Puts up the panel for the ad being shown, or takes it down once that
    // ad is no longer showing.
    void update(AdLedger& ledger);
    GameObject* panel() const { return panel_.get(); }

private:
    void build(AdLedger& ledger, const std::shared_ptr<AdUnit>& unit);
    void remove();

    Ref<GameObject> panel_;
    std::weak_ptr<AdUnit> unit_;
};

}  // namespace ct
