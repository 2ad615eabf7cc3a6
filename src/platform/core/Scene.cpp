/*
 * Owns a scene's top-level objects and finds or visits what hangs below them. Path lookup is a
 * free function over a list of roots, so a tree that no scene owns yet can be searched the same
 * way.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Json.h"

namespace ct {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { roots_.clear(); }

GameObject& Scene::addRoot(std::unique_ptr<GameObject> obj) {
    // Taken before the move below, which leaves `obj` null.
    GameObject& ref = *obj;
    obj->setSceneRecursive(this);
    roots_.push_back(std::move(obj));
    return ref;
}

// Hands ownership back to the caller; null when `obj` is not a root, even if it sits deeper in the
// tree.
std::unique_ptr<GameObject> Scene::detachRoot(GameObject* obj) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

GameObject* findPathIn(const std::vector<std::unique_ptr<GameObject>>& roots,
                       const std::string& path) {
    if (path.empty() || path[0] != '/') return nullptr;
    size_t pos = 1;
    const std::vector<std::unique_ptr<GameObject>>* level = &roots;
    GameObject* cur = nullptr;
    // `<=` lets a trailing slash produce one more, empty name: "/A/" has size 3 and reaches pos 3,
    // so it gives null, as "/" does.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        std::string name = path.substr(pos, next - pos);
        if (name.empty()) return nullptr;
        cur = nullptr;
        for (auto& o : *level)
            if (o->name() == name) {
                cur = o.get();
                // There is no going back: with two roots named A, "/A/B" looks for B under the
                // first only.
                break;
            }
        if (!cur) return nullptr;
        level = &cur->children();
        pos = next + 1;
    }
    return cur;
}

GameObject* Scene::find(const std::string& path) const { return findPathIn(roots_, path); }

static void walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    // Index loop: a callback may add children.
    for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i], fn);
}

// Roots that a callback appends are visited too.
void Scene::forEach(const std::function<void(GameObject&)>& fn) const {
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i], fn);
}

}  // namespace ct
