#include "platform/packages/AIWalker.h"

#include "platform/core/Engine.h"
#include "platform/packages/ThirdPersonController.h"

namespace ct {

void AIWalker::reflect(TypeBuilder<AIWalker>& t) {
    t.field("targets", &AIWalker::targets);
    t.field("arriveDistance", &AIWalker::arriveDistance);
    t.field("pace", &AIWalker::pace);
    t.field("randomOrder", &AIWalker::randomOrder);
    t.field("loop", &AIWalker::loop);
    t.method("setTarget", &AIWalker::setTarget);
}

ThirdPersonController* AIWalker::mover() const { return getComponent<ThirdPersonController>(); }

void AIWalker::start() {
    if (!mover())
        logError("AIWalker on '" + objectPath(&gameObject()) + "' needs a ThirdPersonController to walk with");
}

void AIWalker::setTarget(GameObject* target) {
    override_ = target;
    done_ = false;
}

GameObject* AIWalker::currentTarget() const {
    if (GameObject* o = override_.get()) return o;
    if (done_ || targets.empty()) return nullptr;
    return targets[static_cast<size_t>(index_) % targets.size()].get();
}

void AIWalker::update() {
    ThirdPersonController* m = mover();
    if (!m) return;
    GameObject* t = currentTarget();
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
    if (override_.get()) {
        override_ = nullptr;
        done_ = targets.empty();
        return;
    }
    const int n = static_cast<int>(targets.size());
    if (randomOrder && n > 1) {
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
}

}  // namespace ct
