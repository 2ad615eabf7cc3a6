#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TypeIndex.h"

namespace ct {

// One loaded scene: a forest of game objects and the templates its file carries.
class Scene {
public:
    explicit Scene(std::string name);  // out of line: the templates map needs the full Json
    ~Scene();

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    GameObject& addRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> detachRoot(GameObject* obj);
    // "/A/B/C": first match of each name, from the roots down.
    GameObject* find(const std::string& path) const;
    // Depth first, parents before children, in scene order.
    void forEach(const std::function<void(GameObject&)>& fn) const;

    // The components of this scene's objects by type; the objects keep it.
    TypeIndex& typeIndex() { return index_; }
    const TypeIndex& typeIndex() const { return index_; }

    std::map<std::string, nlohmann::json> templates;
    std::string file;

private:
    std::string name_;
    TypeIndex index_;  // before the roots: it outlives them as they go
    std::vector<std::unique_ptr<GameObject>> roots_;
};

GameObject* findPathIn(const std::vector<std::unique_ptr<GameObject>>& roots,
                       const std::string& path);

}  // namespace ct
