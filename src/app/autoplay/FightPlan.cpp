#include "app/autoplay/FightPlan.h"

#include <vector>

namespace ct {

namespace {
constexpr float kReach = 2.0f;    // a punch lands from here
constexpr float kWalkUp = 6.0f;   // a beating starts this close
constexpr float kClose = 8.0f;    // the shotgun's distance
constexpr float kMiddle = 16.0f;  // the SMG's
constexpr int kGroup = 3;         // this many near him are a group
}  // namespace

int FightPlan::pick(const std::vector<Foe>& foes) {
    // Lower ranks first: the unarmed target, the level's other people, then
    // officers of a pursuit (who may count for the level too early).
    auto rank = [](const Foe& f) { return f.mission ? (f.unarmed ? 0 : 1) : 2; };
    int best = -1;
    for (int i = 0; i < int(foes.size()); ++i) {
        const Foe& f = foes[size_t(i)];
        if (best < 0) {
            best = i;
            continue;
        }
        const Foe& b = foes[size_t(best)];
        if (rank(f) < rank(b) || (rank(f) == rank(b) && f.distance < b.distance)) best = i;
    }
    return best;
}

FightPlan::Arm FightPlan::armFor(float distance, int foesNear, const bool loaded[4], bool beatUp) {
    if (distance <= (beatUp ? kWalkUp : kReach) && foesNear <= 1) return Arm::Fists;
    // Preference lists, best first.
    static const std::vector<Arm> closeGroup{Arm::Smg, Arm::Shotgun, Arm::Rifle, Arm::Handgun};
    static const std::vector<Arm> close{Arm::Shotgun, Arm::Smg, Arm::Rifle, Arm::Handgun};
    static const std::vector<Arm> middle{Arm::Smg, Arm::Rifle, Arm::Shotgun, Arm::Handgun};
    static const std::vector<Arm> far{Arm::Rifle, Arm::Smg, Arm::Handgun};
    const std::vector<Arm>& order = distance <= kClose ? (foesNear >= kGroup ? closeGroup : close)
                                    : distance <= kMiddle ? middle
                                                          : far;
    for (Arm a : order)
        if (loaded[int(a)]) return a;
    return Arm::Fists;
}

bool FightPlan::groupFor(glm::vec2 hero, const std::vector<glm::vec2>& officers, Throw& out) {
    constexpr float kBlast = 4.5f;  // a little inside the blast, so a step aside still catches him
    bool found = false;
    for (const glm::vec2& o : officers) {
        // The group around this officer, and its middle.
        glm::vec2 sum(0.0f);
        int n = 0;
        for (const glm::vec2& p : officers)
            if (glm::length(p - o) <= kBlast) {
                sum += p;
                ++n;
            }
        if (n < 2) continue;
        const glm::vec2 mid = sum / float(n);
        const float d = glm::length(mid - hero);
        // The most caught, then the nearest; none so close the blast reaches him.
        if (d < kThrowNear || d > kWorthClosing) continue;
        if (!found || n > out.caught || (n == out.caught && d < out.distance)) {
            out = {mid, d, n};
            found = true;
        }
    }
    return found;
}

const char* FightPlan::name(Arm arm) {
    switch (arm) {
        case Arm::Handgun:
            return "Handgun";
        case Arm::Smg:
            return "SMG";
        case Arm::Shotgun:
            return "Shotgun";
        case Arm::Rifle:
            return "Assault Rifle";
        case Arm::Fists:
            return "fists";
    }
    return "?";
}

}  // namespace ct
