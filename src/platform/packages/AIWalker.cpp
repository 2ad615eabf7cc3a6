/*
 * Picks a current target each frame, walks there by agent or by mover, and lets arrived() choose
 * what follows. A target given through setTarget() goes before the list, and the list resumes at
 * the same index afterwards. The agent is sent once per heading, so clearing heading_ is what
 * makes the next update send it again.
 */
#include "platform/packages/AIWalker.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/ThirdPersonController.h"

namespace ct {

void AIWalker::reflect(TypeBuilder<AIWalker>& t) {
    t.field("targets", &AIWalker::targets);
    t.field("arriveDistance", &AIWalker::arriveDistance);
    t.field("pace", &AIWalker::pace);
    t.field("randomOrder", &AIWalker::randomOrder);
    t.field("loop", &AIWalker::loop);
    t.field("wanderRadius", &AIWalker::wanderRadius);
    t.method("setTarget", &AIWalker::setTarget);
}

ThirdPersonController* AIWalker::mover() { return mover_.get(gameObject()); }

// Returns null for an agent that cannot walk now, so update() falls back to the mover. This is
// asked anew each frame, and the walk can change over at any time.
NavMeshAgent* AIWalker::agent() {
    auto* a = agent_.get(gameObject());
    return a && a->isActiveAndEnabled() && a->isOnNavMesh() ? a : nullptr;
}

void AIWalker::start() {
    // Asks for the bare component rather than agent(), so one that is merely disabled or not yet
    // on the mesh raises no error.
    if (!mover() && !getComponent<NavMeshAgent>())
        logError("AIWalker on '" + objectPath(&gameObject()) +
                 "' needs a NavMeshAgent or a ThirdPersonController to walk with");
}

void AIWalker::setTarget(GameObject* target) {
    override_ = target;
    done_ = false;
    // Forgetting the heading sends the agent out again even when the same target is set twice.
    heading_ = nullptr;
}

GameObject* AIWalker::currentTarget() const {
    if (GameObject* o = override_.get()) return o;
    if (done_ || targets.empty()) return nullptr;
    // The remainder keeps the index valid if the list has been shortened since it was last moved.
    return targets[static_cast<size_t>(index_) % targets.size()].get();
}

void AIWalker::update() {
    ThirdPersonController* m = mover();
    NavMeshAgent* nav = agent();
    GameObject* t = currentTarget();
    if (nav) {
        // The agent does the walking, so the mover is held still to keep the two from both moving
        // him.
        if (m) m->move(glm::vec3(0.0f));
        if (!t) {
            if (wanderRadius > 0.0f) wander(*nav);
            return;
        }
        strolling_ = false;
        // The target's position is read once, when it becomes the heading; the agent is not sent
        // after it if it moves later.
        if (t != heading_) {
            heading_ = t;
            if (!nav->setDestination(t->transform().position())) {
                // No way there on the mesh: give up on this target.
                arrived();
                return;
            }
        }
        // The remaining distance counts only once the queued search is finished.
        if (!nav->pathPending() && nav->remainingDistance() <= arriveDistance) arrived();
        return;
    }
    if (!m) return;
    if (!t) {
        m->move(glm::vec3(0.0f));
        return;
    }
    glm::vec3 to = t->transform().position() - transform().position();
    to.y = 0;
    if (glm::length(to) > arriveDistance) {
        m->move(glm::normalize(to) * pace);
        return;
    }
    m->move(glm::vec3(0.0f));
    arrived();
}

void AIWalker::wander(NavMeshAgent& nav) {
    // Keeps the present stroll until its spot is reached; a failed pick leaves strolling_ false
    // and so gets past this line next frame.
    if (strolling_ && (nav.pathPending() || nav.remainingDistance() > arriveDistance)) return;
    const glm::vec3 here = transform().position();
    const glm::vec2 off = engine().random().insideUnitCircle() * wanderRadius;
    NavMeshHit spot;
    // Street level only: a roof spot would end the walk where the path breaks
    // off. A spot off the mesh or out of reach: another try next frame.
    strolling_ = NavMesh::sampleFloorPosition(here + glm::vec3(off.x, 0.0f, off.y), spot,
                                              wanderRadius, NavMesh::kStreetRise) &&
                 nav.setDestination(spot.position);
}

void AIWalker::arrived() {
    heading_ = nullptr;
    if (override_.get()) {
        // The override is spent once reached. Without a list to go back to, the walker is done.
        override_ = nullptr;
        done_ = targets.empty();
        return;
    }
    const int n = static_cast<int>(targets.size());
    if (randomOrder && n > 1) {
        // Draws from one value fewer and shifts those from the current index up: with four targets
        // and index 1, draws of 0, 1 and 2 become 0, 2 and 3.
        int next = engine().random().range(0, n - 1);
        index_ = next >= index_ ? next + 1 : next;  // never the one just reached
    } else if (index_ + 1 < n) {
        ++index_;
    } else if (loop) {
        index_ = 0;
    } else {
        done_ = true;
    }
}

void AIWalker::onDisable() {
    if (ThirdPersonController* m = mover()) m->move(glm::vec3(0.0f));
    // Drop the walk but leave the agent free: a chase may take it over.
    if (NavMeshAgent* nav = agent()) nav->resetPath();
    // Enabled again, he is sent afresh to the target he had; the index and any override are kept.
    heading_ = nullptr;
    strolling_ = false;
}

}  // namespace ct
