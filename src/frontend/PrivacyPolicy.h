#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace ct {

// The privacy consent panel of the main menu. Accepting stores the consent
// and saves at once; declining only hides the panel for this visit.
class PrivacyPolicy : public Component {
public:
    Ref<GameObject> privacyPanel;
    std::string privacyLink;

    static void reflect(TypeBuilder<PrivacyPolicy>& t);

    void start() override;

    void acceptPolicy();
    void declinePolicy();
    void togglePrivacyPanel(int val);
    void visitWebsite();
};

}  // namespace ct
