#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Templates.h"

namespace ct {

// Builds object trees from scene or template documents. Everything is checked
// before anything reaches the live scene: errors name file, object and field.
class SceneBuilder : public RefResolver {
public:
    SceneBuilder(std::string file, Templates& templates,
                 const std::map<std::string, Json>* localTemplates = nullptr);

    // `objects` is the array of root objects of a scene document.
    std::vector<std::unique_ptr<GameObject>> build(const Json& objects,
                                                   std::vector<std::string>& errors);
    // One root object of a template document.
    std::unique_ptr<GameObject> buildOne(const Json& object, std::vector<std::string>& errors);

    GameObject* object(const std::string& path) override;
    bool hasTemplate(const std::string& name) override;

private:
    struct Pending {
        Component* component;
        const Json* doc;
        std::string objectPath;
    };
    std::unique_ptr<GameObject> makeObject(const Json& doc, const std::string& parentPath,
                                           std::vector<std::string>& errors);
    void setFields(std::vector<std::string>& errors);
    std::string where(const std::string& objectPath) const;

    std::string file_;
    Templates& templates_;
    const std::map<std::string, Json>* local_;
    std::vector<std::unique_ptr<GameObject>>* roots_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace ct
