/*
 * Keeps the consent in two places: a stored value that survives restarts, and GC::policyPanelOn,
 * which the main menu checks before it answers the back key. start copies a stored consent into
 * the flag and hides the panel.
 */
#include "frontend/PrivacyPolicy.h"

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "state/GameConstants.h"

namespace ct {

using GC = GameConstants;

void PrivacyPolicy::reflect(TypeBuilder<PrivacyPolicy>& t) {
    t.field("privacyPanel", &PrivacyPolicy::privacyPanel)
        .field("privacyLink", &PrivacyPolicy::privacyLink)
        .method("acceptPolicy", &PrivacyPolicy::acceptPolicy)
        .method("declinePolicy", &PrivacyPolicy::declinePolicy)
        .method("togglePrivacyPanel", &PrivacyPolicy::togglePrivacyPanel)
        .method("visitWebsite", &PrivacyPolicy::visitWebsite);
}

void PrivacyPolicy::start() {
    // Without stored consent the panel stays as the scene shows it.
    if (engine().prefs().getInt(GC::privacy, 0) != 1) return;
    GC::policyPanelOn = true;
    privacyPanel->setActive(false);
}

void PrivacyPolicy::acceptPolicy() {
    privacyPanel->setActive(false);
    GC::policyPanelOn = true;
    Prefs& prefs = engine().prefs();
    prefs.setInt(GC::privacy, 1);
    prefs.save();
}

void PrivacyPolicy::declinePolicy() { privacyPanel->setActive(false); }

void PrivacyPolicy::togglePrivacyPanel(int val) {
    privacyPanel->setActive(val == 1);
    // The flag is the opposite of the panel's state: 1 shows the panel and clears the flag. The
    // stored consent is not touched here.
    GC::policyPanelOn = val != 1;
}

void PrivacyPolicy::visitWebsite() { engine().app().openURL(privacyLink); }

}  // namespace ct
