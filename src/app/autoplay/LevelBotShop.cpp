// The bot at the gun shop's question: bullets for a gun that runs low, or a
// gun it lacks, when the cash on screen covers the price; else no, thanks.
#include <cstdlib>
#include <string>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "platform/packages/AmmoManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {
constexpr int kLowBullets = 30;  // fewer than this in a gun is worth a pack
bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

std::string labelOf(const Button& b) {
    for (const auto& child : b.gameObject().children())
        if (const auto* t = child->getComponent<Text>()) return t->text;
    return b.gameObject().name();
}

// The price on a shop button's label ("SMG x75  $400"), -1 without one.
int priceOn(const Button& b) {
    const std::string label = labelOf(b);
    const auto dollar = label.find('$');
    return dollar == std::string::npos ? -1 : std::atoi(label.c_str() + dollar + 1);
}

Button* buttonCalling(const std::string& method, const Json& arg) {
    for (const ButtonListing& b : UiSystem::get().buttons())
        for (const ClickBinding& c : b.button->onClick)
            if (c.method == method && c.arg == Json(arg)) return b.button;
    return nullptr;
}
}  // namespace

int LevelBot::cashOnScreen() const {
    return gpm_->playerCash ? std::atoi(gpm_->playerCash->text.c_str()) : 0;
}

bool LevelBot::answerShop() {
    if (shown(gpm_->notEnoughPanel)) {
        say_("not enough cash: closes the notice");
        return pressCall("toggleNotEnoughPanel", false);
    }
    const bool bullets = shown(gpm_->bulletStorePanel), guns = shown(gpm_->gunStorePanel);
    if (!shown(gpm_->questionPanel) && !bullets && !guns) return false;
    // Which gun wants bullets: the first, in the order he likes them, with
    // fewer than a couple of clips left.
    static const FightPlan::Arm liked[] = {FightPlan::Arm::Rifle, FightPlan::Arm::Smg, FightPlan::Arm::Shotgun,
                                           FightPlan::Arm::Handgun};
    int want = 0;
    Button* buy = nullptr;
    for (FightPlan::Arm a : liked) {
        const int total = gpm_->ammoManager ? gpm_->ammoManager->weaponTotal(FightPlan::name(a)) : 0;
        Button* b = buttonCalling("buyThisBullets", int(a) + 1);
        if (total < kLowBullets && b && priceOn(*b) >= 0 && priceOn(*b) <= cashOnScreen()) {
            want = int(a) + 1;
            buy = b;
            break;
        }
    }
    if (bullets) {
        if (!buy) return pressCall("toggleBulletStorePanel", false);
        say_("buys bullets for the " + std::string(FightPlan::name(FightPlan::Arm(want - 1))) + " ($" +
             std::to_string(priceOn(*buy)) + ")");
        return UiSystem::get().press(*buy);
    }
    // A gun he has none of (never bought, or every bullet spent), when sold.
    Button* gun = nullptr;
    for (FightPlan::Arm a : liked) {
        Button* b = buttonCalling("buyThisGun", int(a) + 1);
        const int total = gpm_->ammoManager ? gpm_->ammoManager->weaponTotal(FightPlan::name(a)) : 0;
        if (!gun && total == 0 && b && priceOn(*b) >= 0 && priceOn(*b) <= cashOnScreen()) gun = b;
    }
    if (guns) {
        if (!gun) return pressCall("toggleGunStorePanel", false);
        say_("buys a gun ($" + std::to_string(priceOn(*gun)) + ")");
        return UiSystem::get().press(*gun);
    }
    if (gun) {
        say_("the gun shop asks: goes for a gun");
        return pressCall("toggleGunStorePanel", true);
    }
    if (want) {
        say_("the gun shop asks: goes for bullets");
        return pressCall("toggleBulletStorePanel", true);
    }
    Button* no = buttonCalling("toggleQuestionPanel", false);
    if (!no) return false;
    say_("the gun shop asks: enough bullets in every gun, presses " + labelOf(*no));
    return UiSystem::get().press(*no);
}

}  // namespace ct
