#pragma once
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace ct {

// Object templates: one root object each, from the scene file's "templates"
// or from assets/templates/NAME.json.
class Templates {
public:
    void setDir(std::string dir) { dir_ = std::move(dir); }
    void setSceneTemplates(const std::map<std::string, nlohmann::json>* t) { scene_ = t; }
    // Null when there is no such template; a broken file throws with its name.
    const nlohmann::json* find(const std::string& name);
    bool exists(const std::string& name);

private:
    std::string dir_;
    const std::map<std::string, nlohmann::json>* scene_ = nullptr;
    std::map<std::string, std::optional<nlohmann::json>> cache_;
};

}  // namespace ct
