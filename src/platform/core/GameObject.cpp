/*
 * Keeps a tree of objects consistent while nodes and components come and go. Parents own their
 * children and objects own their components through unique pointers, so moving a node means taking
 * it out of one owner and handing it to the next. A move also settles the cached active flag, the
 * scene's type index and the transform. The engine hears about a change of activity only after
 * that, and only for live objects. The end holds the per-type answer table behind typed look-up.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"

namespace ct {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, then components last-first, each taken out of the list
    // before it goes, so a destructor that looks up a sibling never meets a
    // half-destroyed entry.
    while (!children_.empty()) {
        auto c = std::move(children_.back());
        children_.pop_back();
    }
    while (!components_.empty()) {
        auto c = std::move(components_.back());
        components_.pop_back();
        // `c` still owns the component here, so the index lets go of it before it is destroyed at
        // the end of the pass.
        if (scene_) scene_->typeIndex().remove(*c);
    }
}

void GameObject::refreshHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged flag ends the walk: children depend on nothing above them but this flag, so the
    // subtree is already right.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->refreshActive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy();
}

void GameObject::setActiveSilently(bool on) {
    activeSelf_ = on;
    refreshHierarchy();
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    bool was = activeInHierarchy_;
    activeSelf_ = on;
    refreshHierarchy();
    bool now = activeInHierarchy_;
    // Switching an object on under an inactive parent leaves both values false, so the engine
    // isn't told.
    if (was == now || !Engine::exists()) return;
    Engine& e = Engine::current();
    if (!e.isLive(*this)) return;
    if (now)
        e.objectActivated(*this);
    else
        e.objectDeactivated(*this);
}

GameObject* GameObject::findChild(const std::string& n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

std::string GameObject::path() const { return objectPath(this); }

void GameObject::setSceneRecursive(Scene* s) {
    if (scene_ != s)
        for (auto& c : components_) {
            if (scene_) scene_->typeIndex().remove(*c);
            if (s) s->typeIndex().add(*c);
        }
    scene_ = s;
    for (auto& c : children_) c->setSceneRecursive(s);
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    ++childrenVersion_;
    out->parent_ = nullptr;
    out->refreshHierarchy();
    out->transform_.touch();  // its world place now hangs on no parent
    return out;
}

void GameObject::adoptChild(std::unique_ptr<GameObject> c) {
    c->parent_ = this;
    c->setSceneRecursive(scene_);
    c->refreshHierarchy();
    c->transform_.touch();
    children_.push_back(std::move(c));
    ++childrenVersion_;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Climbing from the new parent also catches an object being put under itself.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before detaching, since the world pose depends on the parent that is about to change.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    // Detaching can switch the object on for a moment: moved from one inactive parent to another,
    // a self-active object goes false, true, false. Comparing only start and end reports no
    // change.
    bool was = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else if (scene_) {
        self = scene_->detachRoot(this);
    } else if (Engine::exists()) {
        // A survivor of scene loads; it lives in the engine's own list.
        return;
    }
    if (!self) return;
    if (newParent) {
        newParent->adoptChild(std::move(self));
    } else if (scene_) {
        scene_->addRoot(std::move(self));
    }
    if (keepWorld) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    } else {
        transform_.touch();
    }
    if (Engine::exists()) {
        Engine& e = Engine::current();
        e.markOrderDirty();
        bool now = activeInHierarchy();
        if (e.isLive(*this) && was != now) {
            if (now)
                e.objectActivated(*this);
            else
                e.objectDeactivated(*this);
        }
    }
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    c->attach(*this, type);
    type.labelRefs(ref);
    components_.push_back(std::move(c));
    ++componentVersion_;
    hooks_ |= type.hooks;
    if (scene_) scene_->typeIndex().add(ref);
    if (Engine::exists()) Engine::current().componentAdded(*this, ref);
    return ref;
}

Component* GameObject::findComponent(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->alive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::removeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (scene_) scene_->typeIndex().remove(*c);
    components_.erase(it);
    ++componentVersion_;
    // Bits can't simply be subtracted, as another component may share them: with masks 1 and 3,
    // removing the 3 must leave 1.
    hooks_ = 0;
    for (auto& p : components_) hooks_ |= p->type().hooks;
}

const TypeInfo& typeInfoOf(const std::type_info& t) {
    if (const TypeInfo* info = types().find(std::type_index(t))) return *info;
    throw std::logic_error(std::string("component type is not registered: ") + t.name());
}

}  // namespace ct

namespace ct {

int newTypeSlot() {
    static int next = 0;
    return next++;
}

// Grows the type's table on demand, with -1 for not asked yet; `componentAs` then writes 0 or 1
// through the returned reference. A first ask for slot 5 on a table of two makes it six long.
// Growing may move the entries, so the reference must not be kept across calls.
signed char& typeSlotAnswer(const TypeInfo& type, int slot) {
    auto& answers = type.isA;
    if (static_cast<size_t>(slot) >= answers.size())
        answers.resize(static_cast<size_t>(slot) + 1, -1);
    return answers[static_cast<size_t>(slot)];
}

}  // namespace ct
