// The bot and the gun shop: a trip to the store when every gun runs low, and
// at the shop's question bullets for a gun that runs low when the cash on
// screen covers the pack; else no, thanks. Every level starts with all four
// guns in hand, so the guns page is never needed.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/packages/AmmoManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {
constexpr int kLowBullets = 30;     // fewer than this in a gun is worth a pack
constexpr int kCheapestPack = 200;  // the handgun's, as the shop's list reads
constexpr float kAtTheShop = 8.0f;  // s from the door to the shop's answer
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
    for (Button* b : UiSystem::get().pressable())
        for (const ClickBinding& c : b->onClick)
            if (c.method == method && c.arg == Json(arg)) return b;
    return nullptr;
}
}  // namespace

GameObject* LevelBot::restock(GameObject* job) {
    int bullets = 0;
    for (int g = 0; g < 4 && gpm_->ammoManager; ++g)
        bullets =
            std::max(bullets, gpm_->ammoManager->weaponTotal(FightPlan::name(FightPlan::Arm(g))));
    const bool low = bullets < kLowBullets && cashOnScreen() >= kCheapestPack;
    if (!low) {
        if (shopping_) say_("stocked up: back to the job");
        shopping_ = false;
        return job;
    }
    GameObject* store = engine().findWithTag("store");
    if (!store || !store->activeInHierarchy()) return job;
    if (!shopping_) {
        const float left = readClock(), detour = detourTime(*store, job, kAtTheShop, false);
        if (left - detour < kKeepForJob * clockAtStart_) return job;
        say_(
            fmt::format("the guns run low ({} bullets at most): heads for the gun store", bullets));
        shopping_ = true;
    }
    return store;
}

int LevelBot::cashOnScreen() const {
    return gpm_->playerCash ? std::atoi(gpm_->playerCash->text.c_str()) : 0;
}

bool LevelBot::answerShop() {
    if (shown(gpm_->notEnoughPanel)) {
        say_("not enough cash: closes the notice");
        return pressCall("toggleNotEnoughPanel", false);
    }
    const bool bullets = shown(gpm_->bulletStorePanel);
    if (shown(gpm_->gunStorePanel))
        return pressCall("toggleGunStorePanel", false);  // he has every gun
    if (!shown(gpm_->questionPanel) && !bullets) return false;
    // Guns that want bullets, in the order he likes them: fewer than a
    // couple of clips left.
    static const FightPlan::Arm liked[] = {FightPlan::Arm::Rifle, FightPlan::Arm::Smg,
                                           FightPlan::Arm::Shotgun, FightPlan::Arm::Handgun};
    auto low = [this](FightPlan::Arm a) {
        return !gpm_->ammoManager ||
               gpm_->ammoManager->weaponTotal(FightPlan::name(a)) < kLowBullets;
    };
    if (bullets) {
        // The first low gun whose pack the cash covers, by the prices the page shows.
        for (FightPlan::Arm a : liked) {
            Button* b = buttonCalling("buyThisBullets", int(a) + 1);
            if (!low(a) || !b || priceOn(*b) < 0 || priceOn(*b) > cashOnScreen()) continue;
            say_("buys bullets for the " + std::string(FightPlan::name(a)) + " ($" +
                 std::to_string(priceOn(*b)) + ")");
            return UiSystem::get().press(*b);
        }
        say_("nothing here the cash covers: closes the bullets page");
        return pressCall("toggleBulletStorePanel", false);
    }
    bool wants = false;
    for (FightPlan::Arm a : liked) wants = wants || low(a);
    if (wants && cashOnScreen() >= kCheapestPack) {
        say_("the gun shop asks: goes for bullets");
        return pressCall("toggleBulletStorePanel", true);
    }
    Button* no = buttonCalling("toggleQuestionPanel", false);
    if (!no) return false;
    say_("the gun shop asks: enough bullets in every gun, presses " + labelOf(*no));
    return UiSystem::get().press(*no);
}

}  // namespace ct
