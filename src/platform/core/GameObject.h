#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace ct {

class Scene;

// A node of the scene tree: name, tag, layer, active flag, transform, children
// and the components it owns.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_.name(); }
    Tag tagId() const { return tag_; }
    void setTag(std::string_view t) { tag_ = Tag(t); }
    void setTag(Tag t) { tag_ = t; }
    // Scripts that test tags on every contact keep the Tag: a number compare.
    bool compareTag(Tag t) const { return tag_ == t; }
    bool compareTag(std::string_view t) const { return tag_.name() == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept as activation and parents change, so reading it costs nothing.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t i) const { return children_.at(i).get(); }
    GameObject* findChild(const std::string& name) const;
    // Moves this object under another (or to the scene root when null),
    // keeping its world position and rotation when asked.
    void setParent(GameObject* newParent, bool keepWorld = true);
    std::string path() const;
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> c, const TypeInfo& type);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The component on this object or, failing that, on the nearest parent
    // that has one ("the body of the object or of its nearest parent").
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* findComponent(const std::string& typeName) const;
    // The callbacks (hook bits) any of its components' types override, so
    // contact delivery can pass objects by whose scripts would not listen.
    unsigned listenedHooks() const { return hooks_; }
    // Changes whenever a component is added or removed (CachedComponent).
    unsigned componentVersion() const { return componentVersion_; }
    // Changes whenever a child is adopted or let go.
    unsigned childrenVersion() const { return childrenVersion_; }

    bool markedForDestroy() const { return destroyMarked_; }

    // Engine bookkeeping; scripts use the functions in Engine.h.
    void setSceneRecursive(Scene* s);
    void markDestroy() { destroyMarked_ = true; }
    std::unique_ptr<GameObject> detachChild(GameObject* c);
    void adoptChild(std::unique_ptr<GameObject> c);
    void removeComponent(Component* c);
    void setActiveSilently(bool on);

private:
    // Recomputes the kept flag from the parent's and passes a change on down.
    void refreshHierarchy();

    std::string name_;
    Tag tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyMarked_ = false;
    unsigned hooks_ = 0;
    unsigned componentVersion_ = 0;
    unsigned childrenVersion_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

const TypeInfo& typeInfoOf(const std::type_info& t);
void notifyComponentAdded(GameObject& obj, Component& c);

// Look-up by type without a dynamic_cast per component: each type asked for
// gets a small number, and each registered type remembers, per number,
// whether it is one (worked out once, on first ask).
int newTypeSlot();
signed char& typeSlotAnswer(const TypeInfo& type, int slot);
template <class T>
int typeSlot() {
    static const int slot = newTypeSlot();
    return slot;
}

template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        signed char& known = typeSlotAnswer(c->type(), typeSlot<T>());
        if (known < 0) known = dynamic_cast<T*>(c) ? 1 : 0;
        return known ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    addComponent(std::move(c), typeInfoOf(typeid(T)));
    return ref;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) {
        auto sub = ch->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return gameObject().getComponent<T>();
}

}  // namespace ct
