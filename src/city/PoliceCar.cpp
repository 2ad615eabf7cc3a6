#include "city/PoliceCar.h"

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyAI.h"
#include "mission/GamePlayManager.h"
#include "platform/core/ActiveSet.h"
#include "platform/core/Engine.h"
#include "platform/core/RefList.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/AutoMover.h"

namespace ct {

namespace {
constexpr float kStopping = 8.0f;
constexpr float kDrop = 7.0f;
constexpr float kGone = 6.0f;
// Centre to centre, more than a SWAT car's length: closer than this to a car
// nearer the hero, a car waits.
constexpr float kGap = 8.0f;

// Height is left out, so cars on a slope compare by ground distance: (0, 5, 0) and (3, 0, 4) are 5
// apart.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Goes through the whole hierarchy below the object and disables each AutoMover, even several on
// one object.
void stopMovers(GameObject& o) {
    for (auto& c : o.components())
        if (auto* mover = dynamic_cast<AutoMover*>(c.get())) mover->setEnabled(false);
    for (auto& child : o.children()) stopMovers(*child);
}

void makePartner(GameObject& officer, GameObject& other) {
    auto* ai = officer.getComponent<EnemyAI>();
    if (!ai) throw MissingReference("PoliceCar", "policeMan (no EnemyAI)");
    ai->partner = &other;
}
}  // namespace

void PoliceCar::reflect(TypeBuilder<PoliceCar>& t) {
    t.field("navAgent", &PoliceCar::navAgent)
        .field("gpm", &PoliceCar::gpm)
        .field("oneTimeCheck", &PoliceCar::oneTimeCheck)
        .field("policeMan", &PoliceCar::policeMan)
        .field("policeMenPOS", &PoliceCar::policeMenPOS)
        .field("police1", &PoliceCar::police1)
        .field("police2", &PoliceCar::police2)
        .method("setDestination", &PoliceCar::setDestination);
}

// The cars of the pursuit are the engine's: an engine torn down with cars on
// the road takes its list with it.
void PoliceCar::onEnable() { ActiveSet<PoliceCar>::of(engine()).add(*this); }

void PoliceCar::onDisable() { ActiveSet<PoliceCar>::of(engine()).remove(*this); }

bool PoliceCar::blockedAhead() const {
    const glm::vec3 hero = gpm->player->transform().position();
    const glm::vec3 me = transform().position();
    const float mine = flatDistance(me, hero);
    for (const PoliceCar* other : ActiveSet<PoliceCar>::of(engine()).items()) {
        if (other == this || other->gameObject().markedForDestroy()) continue;
        const glm::vec3 there = other->transform().position();
        if (flatDistance(me, there) >= kGap) continue;
        // The one nearer the hero goes on, so two never wait for each other.
        const float theirs = flatDistance(there, hero);
        if (theirs < mine || (theirs == mine && std::less<const PoliceCar*>()(other, this)))
            return true;
    }
    return false;
}

void PoliceCar::update() {
    // gpm is filled in by start, so it can still be null here. After the drop this return also
    // keeps resume from setting the parked car moving again.
    if (oneTimeCheck || !gpm || !navAgent) return;
    const bool blocked = blockedAhead();
    // The agent is told to stop or resume just when the answer changes, not on each frame.
    if (blocked == held_) return;
    held_ = blocked;
    if (blocked)
        navAgent->stop();
    else
        navAgent->resume();
}

void PoliceCar::start() {
    gpm = engine().findObjectOfType<GamePlayManager>();
    // The first repeat comes after 0.5 s, so the car gets a destination at once.
    navAgent->setDestination(gpm->player->transform().position());
    navAgent->stoppingDistance = kStopping;
    invokeRepeating("setDestination", 0.5f, 2.0f);
}

GameObject* PoliceCar::dropAt(size_t point) {
    GameObject& spot = refAt(policeMenPOS, int(point), "PoliceCar", "policeMenPOS");
    GameObject* man =
        engine().instantiate(policeMan, spot.transform().position(),
                             spot.transform().localRotation(), engine().findWithTag("system"));
    // The chase is not a job: the arrow stays on where the objective sends him.
    if (auto* ai = man ? man->getComponent<EnemyAI>() : nullptr) ai->leadsArrow = false;
    return man;
}

void PoliceCar::setDestination() {
    const glm::vec3 hero = gpm->player->transform().position();
    navAgent->setDestination(hero);
    // This distance includes height, unlike the one used for waiting. The repeating call can still
    // come while the car awaits removal, and oneTimeCheck keeps it from dropping a second pair.
    if (glm::distance(transform().position(), hero) > kDrop || oneTimeCheck) return;
    navAgent->stop();
    navAgent->isStopped = true;
    stopMovers(gameObject());
    police1 = dropAt(0);
    police2 = dropAt(1);
    // Partners are linked both ways, and just when both officers exist.
    if (police1 && police2) {
        makePartner(*police1, *police2);
        makePartner(*police2, *police1);
    }
    engine().destroy(&gameObject(), kGone);
    oneTimeCheck = true;
}

}  // namespace ct
