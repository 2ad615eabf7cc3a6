// The bot and the wanted stars: with stars lit on a trip (not in the middle
// of a fight the objective asked for), and when the clock on screen leaves
// time for the detour, it loses the police in the nearest open cool-down
// garage and then takes up the job again.
#include <algorithm>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "app/autoplay/LevelBot.h"
#include "mission/GamePlayManager.h"
#include "mission/Timer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "sites/CoolDown.h"

namespace ct {

namespace {
constexpr float kInGarage = 16.0f;  // s from the door to the stars going out
}  // namespace

int LevelBot::starsLit() const {
    int lit = 0;
    for (const Ref<GameObject>& s : gpm_->stars)
        if (s && s->activeSelf()) ++lit;  // also while a box hides the HUD
    return lit;
}

float LevelBot::readClock() {
    // The timer reads "m:ss"; a level without one has all the time there is.
    const Timer* t = gpm_->time.get();
    int m = 0, s = 0;
    if (!t || !t->text || !t->gameObject().activeInHierarchy() ||
        std::sscanf(t->text->text.c_str(), "%d:%d", &m, &s) != 2)
        return std::numeric_limits<float>::infinity();
    const float left = float(m * 60 + s);
    clockAtStart_ = std::max(clockAtStart_, left);
    return left;
}

GameObject* LevelBot::coolOff(GameObject* job, bool driving) {
    const int stars = starsLit();
    if (stars != starsSeen_) {
        if (stars == 0 && coolingOff_) say_("the stars are out: back to the job");
        starsSeen_ = stars;
        decided_ = false;
    }
    if (stars == 0) {
        coolingOff_ = false;
        return job;
    }
    auto* used = garage_ ? garage_->getComponent<CoolDown>() : nullptr;
    // A garage that has done its work once does not work again.
    if (coolingOff_ && used && used->oneTimeCheck) {
        if (garageUsedAt_ < 0)
            garageUsedAt_ = engine().time();
        else if (engine().time() > garageUsedAt_ + 6.0)
            decided_ = false;  // still wanted well after it worked: think again
    }
    if (decided_) return coolingOff_ ? garage_.get() : job;
    decided_ = true;
    coolingOff_ = false;
    garageUsedAt_ = -1;
    const glm::vec2 me = flat(heroPosition());
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (CoolDown* c : engine().findObjectsOfType<CoolDown>()) {
        if (c->oneTimeCheck || !c->gameObject().activeInHierarchy()) continue;
        const float d = glm::length(flat(c->transform().position()) - me);
        if (d < bestDistance) {
            bestDistance = d;
            best = &c->gameObject();
        }
    }
    const std::string lit = fmt::format("{} star{}", stars, stars == 1 ? "" : "s");
    if (!best) {
        say_(lit + ": no cool-down garage is open");
        return job;
    }
    if (fightObjective_) {
        say_(lit + ": the job comes first");
        return job;
    }
    const float left = readClock();
    const float detour = detourTime(*best, job, kInGarage, driving);
    if (left - detour < kKeepForJob * clockAtStart_) {
        say_(fmt::format("{}: no time for the cool-down garage ({:.0f} s away, {:.0f} s left)", lit,
                         detour, left));
        return job;
    }
    say_(lit + ": heads for the cool-down garage");
    coolingOff_ = true;
    garage_ = best;
    return best;
}

}  // namespace ct
