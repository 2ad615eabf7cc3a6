/*
 * Connects a component to its owner, its type and the running engine. The cached active flag is
 * recomputed on each change, and the engine is told only when the result differs, so its pass
 * lists follow.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace ct {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::attach(GameObject& owner, const TypeInfo& type) {
    owner_ = &owner;
    type_ = &type;
    refreshActive();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag and the pass lists must be current before the engine sends onEnable or onDisable.
    refreshActive();
    if (Engine::exists() && owner_ && Engine::current().isLive(*owner_))
        Engine::current().componentEnabled(*this, on);
}

bool Component::listens(unsigned hooks) const { return (type_->hooks & hooks) != 0; }

void Component::refreshActive() {
    bool now = enabled_ && alive() && owner_ && owner_->activeInHierarchy();
    if (now == activeAndEnabled_) return;
    activeAndEnabled_ = now;
    // A component without an order key is not listed yet; the engine picks it up when it next
    // rebuilds its order.
    if (orderKey != kUnordered) Engine::current().componentActiveChanged(*this, now);
}

void Component::invoke(const std::string& method, float seconds) {
    Engine::current().invoke(*this, method, seconds);
}

void Component::invokeRepeating(const std::string& method, float delay, float rate) {
    Engine::current().invokeRepeating(*this, method, delay, rate);
}

void Component::startCoroutine(Coroutine&& routine) {
    Engine::current().startCoroutine(*this, std::move(routine));
}

// Index 2 of a field "targets" reads "targets[2]"; a negative index adds nothing.
[[noreturn]] void throwMissing(const RefLabel& l) {
    std::string field = l.field ? *l.field : std::string();
    if (l.index >= 0) field += "[" + std::to_string(l.index) + "]";
    throw MissingReference(l.owner ? *l.owner : std::string(), field);
}

}  // namespace ct
