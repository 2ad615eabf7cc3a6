// The bot's fights: whom it takes on (the level's people once the objective
// sends it after them, and officers who come close), which weapon it holds,
// how it closes in, turns and fires, and when it backs off.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app/autoplay/LevelBot.h"
#include "enemies/EnemyAI.h"
#include "mission/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/packages/AmmoManager.h"
#include "platform/packages/RaycastIgnoring.h"
#include "platform/packages/ShooterManager.h"
#include "platform/packages/ShooterWeapon.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {
constexpr float kShootFrom = 22.0f;     // stops closing in on a foe in sight from here
constexpr float kDefendWithin = 15.0f;  // an officer of the pursuit this close is fought
constexpr float kSight = 60.0f;         // people further off are not made out
constexpr float kNear = 8.0f;           // foes this close count towards a group
constexpr float kLowHealth = 35.0f;
constexpr float kChest = 1.3f;
// The fist's box reaches about 1.3 m to a gangster's middle and 1.2 m to a
// walker's; a foe who has not noticed the hero stands, so the bot closes in
// within that before it punches.
constexpr float kPunchFrom = 1.0f;
}  // namespace

float LevelBot::heroHealth() const { return gpm_->health ? gpm_->health->value : 100.0f; }

bool LevelBot::pressCall(const std::string& method, const Json& arg) {
    for (Button* b : UiSystem::get().pressable())
        for (const ClickBinding& c : b->onClick)
            if (c.method == method && (arg.is_null() || c.arg == arg))
                return UiSystem::get().press(*b);
    return false;
}

std::vector<LevelBot::Seen> LevelBot::foesInView() const {
    // Who stands in view: armed people (officers, gangsters) and the targets
    // the map marks with a T.
    std::vector<GameObject*> people = engine().findAllWithTag("Enemy");
    if (Minimap* map = mapOnScreen())
        for (const MinimapEntry& e : map->markers())
            if (!e.isPlayer && e.marker && e.label == "T" &&
                e.marker->gameObject().tag() != "Enemy")
                people.push_back(&e.marker->gameObject());
    std::vector<Seen> seen;
    const glm::vec3 me = heroPosition();
    const GameObject* pursuit = gpm_->policeParentObj.get();
    for (GameObject* o : people) {
        if (!o->activeInHierarchy() || isDown(*o)) continue;
        Seen s;
        s.object = o;
        s.foe.distance = glm::length(flat(o->transform().position() - me));
        s.foe.unarmed = o->tag() != "Enemy";
        s.foe.mission = !(pursuit && isUnder(o, *pursuit));
        if (s.foe.distance > kSight) continue;
        // The pursuit's officers only when they come for him; the level's
        // people once the objective says to go after them.
        if (s.foe.mission ? !fightObjective_ : s.foe.distance > kDefendWithin) continue;
        seen.push_back(s);
    }
    return seen;
}

bool LevelBot::clearShot(const GameObject& foe) const {
    const glm::vec3 from = heroPosition() + glm::vec3(0, kChest, 0);
    const glm::vec3 to = foe.transform().position() + glm::vec3(0, kChest, 0);
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 0.5f) return true;
    RaycastHit hit;
    if (!raycastIgnoring(*gpm_->player, from, d / len, len + 0.5f, hit)) return false;
    return hit.gameObject && isUnder(hit.gameObject, foe);
}

bool LevelBot::holdArm(FightPlan::Arm arm) {
    auto* shooter = gpm_->player->getComponent<ShooterManager>();
    if (!shooter) return false;
    const ShooterWeapon* w = shooter->currentWeapon();
    const std::string held = w ? w->weaponName : FightPlan::name(FightPlan::Arm::Fists);
    if (held == FightPlan::name(arm)) {
        if (armSaid_ != held) {
            armSaid_ = held;
            say_(arm == FightPlan::Arm::Fists ? std::string("puts the guns away")
                                              : "takes the " + held);
        }
        return true;
    }
    // One press a frame on the weapon button, which steps through what he owns.
    pressCall("nextGun");
    return false;
}

bool LevelBot::face(glm::vec2 to, float tolerance) {
    const glm::vec3 f3 = gpm_->player->transform().forward();
    const glm::vec2 fwd =
        glm::length(flat(f3)) > 1e-3f ? glm::normalize(flat(f3)) : glm::vec2(0, 1);
    const float off = std::abs(std::atan2(fwd.x * to.y - fwd.y * to.x, glm::dot(fwd, to)));
    if (off <= tolerance) {
        hold(0, 0);
        return true;
    }
    // A nudge of the stick turns him on the spot.
    stick(to, 0.03f);
    return false;
}

void LevelBot::faceAndFire(const GameObject& foe, float distance, bool armed) {
    // The shot must pass within a hand's breadth of the middle of a body.
    const float aimed = std::max(glm::radians(0.25f), std::atan2(0.15f, std::max(distance, 0.5f)));
    if (!face(flat(foe.transform().position() - heroPosition()), aimed) || !armed ||
        !pressCall("attack"))
        return;
    if (heldArm_ == FightPlan::Arm::Fists && punched_ != foe.name()) {
        punched_ = foe.name();
        say_("punches " + punched_);
    }
}

bool LevelBot::throwAtGroup() {
    const double now = engine().time();
    if (now < grenadeReadyAt_) return false;
    std::vector<glm::vec2> officers;
    std::vector<GameObject*> who;
    for (const Seen& s : seen_)
        if (s.object->getComponent<EnemyAI>() && s.object->activeInHierarchy() &&
            !isDown(*s.object)) {
            officers.push_back(flat(s.object->transform().position()));
            who.push_back(s.object);
        }
    FightPlan::Throw t;
    if (!FightPlan::groupFor(flat(heroPosition()), officers, t)) {
        throwSince_ = -1;
        return false;
    }
    if (throwSince_ < 0) throwSince_ = now;
    // Too long lining one up: shoot instead for a while.
    if (now - throwSince_ > 4.0) {
        grenadeReadyAt_ = now + 4.0;
        throwSince_ = -1;
        return false;
    }
    if (t.distance > FightPlan::kThrowFar) {
        // Up to throwing distance, by way of the group's nearest officer.
        GameObject* nearest = nullptr;
        for (size_t i = 0; i < who.size(); ++i)
            if (glm::length(officers[i] - t.at) <= 4.5f &&
                (!nearest ||
                 glm::length(officers[i] - flat(heroPosition())) <
                     glm::length(flat(nearest->transform().position() - heroPosition()))))
                nearest = who[i];
        if (nearest) walkTo(*nearest);
        return nearest != nullptr;
    }
    if (!face(t.at - flat(heroPosition()), glm::radians(4.0f))) return true;
    if (!pressCall("throwGrenade")) return false;
    say_(fmt::format("throws a grenade at {} officers {:.0f} m off", t.caught, t.distance));
    grenadeReadyAt_ = now + 4.0;
    throwSince_ = -1;
    return true;
}

GameObject* LevelBot::chooseFoe() {
    const double now = engine().time();
    if (now - foesAt_ >= 0.25) {
        foesAt_ = now;
        seen_ = foesInView();
        std::vector<FightPlan::Foe> plan;
        for (const Seen& s : seen_) plan.push_back(s.foe);
        const int i = FightPlan::pick(plan);
        GameObject* next = i >= 0 ? seen_[size_t(i)].object : nullptr;
        if (next && next != foe_.get()) {
            say_(fmt::format("fights {} (health {:.0f})", next->name(), heroHealth()));
            lastGoalAt_ = -1;
            goalVelocity_ = glm::vec3(0.0f);
            announced_.clear();
        }
        foe_ = next;
    }
    GameObject* foe = foe_.get();
    if (foe && foe->activeInHierarchy() && !isDown(*foe)) return foe;
    if (foe) {
        // Look again at once for the next; with no one about, the next look is due as usual.
        if (isDown(*foe)) say_(foe->name() + " is down");
        foe_ = nullptr;
        foesAt_ = -10;
    }
    return nullptr;
}

bool LevelBot::fight() {
    const double now = engine().time();
    GameObject* foe = chooseFoe();
    // One down: on to the next at once.
    if (!foe && foesAt_ < 0) foe = chooseFoe();
    if (!foe) return false;
    const glm::vec3 me = heroPosition(), at = foe->transform().position();
    const float distance = glm::length(flat(at - me));
    int near = 0;
    for (const Seen& s : seen_)
        if (s.foe.distance <= kNear) ++near;

    // Hurt, with a foe at arm's length: step back out of his reach first.
    if (heroHealth() < kLowHealth && distance < 3.0f && now >= backOffUntil_ + 3.0) {
        backOffUntil_ = now + 1.2;
        say_(fmt::format("backs off from {} (health {:.0f})", foe->name(), heroHealth()));
    }
    if (now < backOffUntil_) {
        stick(flat(me - at));
        return true;
    }

    if (throwAtGroup()) return true;
    bool loaded[4] = {false, false, false, false};
    if (auto* ammo = gpm_->ammoManager.get())
        for (int g = 0; g < 4; ++g)
            loaded[g] = ammo->weaponTotal(FightPlan::name(FightPlan::Arm(g))) > 0;
    // A change of weapon waits until the distance has settled on it, so a
    // foe walking to and fro across a range does not flip the guns.
    const FightPlan::Arm wanted = FightPlan::armFor(distance, near, loaded, beatUp_);
    if (wanted != wantedArm_) {
        wantedArm_ = wanted;
        wantedSince_ = now;
    }
    const bool heldLoaded = heldArm_ == FightPlan::Arm::Fists || loaded[int(heldArm_)];
    // Sent to beat people up, he puts the gun away for a lone foe at once.
    const bool beating = beatUp_ && wanted == FightPlan::Arm::Fists;
    if (now - wantedSince_ >= 0.6 || !heldLoaded || !armedOnce_ || beating) {
        heldArm_ = wanted;
        armedOnce_ = true;
    }
    const FightPlan::Arm arm = heldArm_;
    const bool armed = holdArm(arm);
    const bool inSight = distance <= kShootFrom && clearShot(*foe);
    if (std::getenv("CROAKTOWN_AUTOPLAY_TRACE") && now - traceAt_ > 2.0) {
        traceAt_ = now;
        say_(
            fmt::format("trace: foe {} at {:.1f} m, in sight {}, armed {}, hero ({:.1f}, {:.1f}), "
                        "foe ({:.1f}, {:.1f})",
                        foe->name(), distance, inSight, armed, me.x, me.z, at.x, at.z));
    }
    // Those who fight him never stand closer than his controller allows, so
    // against them the fist is thrown from just beyond that.
    float punchFrom = kPunchFrom;
    if (const auto* legs = gpm_->player->getComponent<ThirdPersonController>();
        legs && !legs->keepClearOf.empty() && foe->tag() == legs->keepClearOf)
        punchFrom = std::max(punchFrom, legs->keepClearDistance + 0.1f);
    if (arm == FightPlan::Arm::Fists ? distance > punchFrom : !inSight) {
        walkTo(*foe);
        return true;
    }
    faceAndFire(*foe, distance, armed);
    return true;
}

}  // namespace ct
