/*
 * Turns JSON descriptions of objects into a tree of game objects in two passes. The first creates
 * the objects and components and queues each component with its JSON. The second sets the
 * component fields, once reference paths can reach objects that come later in the document. The
 * builder passes itself to the field loaders as their resolver and looks paths up in the roots
 * under construction. Values that do not fit are added to the caller's error list with file and
 * object path, and the build carries on with the rest.
 */
#include "platform/core/SceneBuilder.h"

#include "platform/core/Json.h"
#include "platform/core/ObjectMembers.h"
#include "platform/core/Scene.h"

namespace ct {

SceneBuilder::SceneBuilder(std::string file, Templates& templates,
                           const std::map<std::string, Json>* localTemplates)
    : file_(std::move(file)), templates_(templates), local_(localTemplates) {}

std::string SceneBuilder::where(const std::string& objectPath) const {
    return file_ + ": " + (objectPath.empty() ? std::string("(top)") : objectPath);
}

// build and buildOne set `roots_` just for the second pass, so a path reaches objects of the
// current build and not those of a scene already loaded.
GameObject* SceneBuilder::object(const std::string& path) {
    return roots_ ? findPathIn(*roots_, path) : nullptr;
}

bool SceneBuilder::hasTemplate(const std::string& name) {
    if (local_ && local_->count(name)) return true;
    return templates_.exists(name);
}

// Returns null when the entry is no object or has no usable name, and its components and children
// are then dropped with it. Later errors cost just the key, component or child concerned.
std::unique_ptr<GameObject> SceneBuilder::makeObject(const Json& doc, const std::string& parentPath,
                                                     std::vector<std::string>& errors) {
    if (!doc.is_object()) {
        errors.push_back(where(parentPath) + ": an object entry must be a JSON object");
        return nullptr;
    }
    auto nameIt = doc.find("name");
    if (nameIt == doc.end()) {
        errors.push_back(where(parentPath) + ": an object has no \"name\"");
        return nullptr;
    }
    auto obj = std::make_unique<GameObject>();
    try {
        // The name goes first because the path in later messages is made from it: "B" under "/A"
        // becomes "/A/B".
        objectMember("name")->set(*obj, *nameIt);
    } catch (const FieldError& e) {
        errors.push_back(where(parentPath) + ": name: " + e.what());
        return nullptr;
    }
    const std::string path = parentPath + "/" + obj->name();
    // Written before the object is hung under its parent: positions and
    // rotations are relative to the parent.
    for (auto& [key, value] : doc.items()) {
        if (key == "name" || key == "components" || key == "children") continue;
        const ObjectMember* member = objectMember(key);
        if (!member) {
            errors.push_back(where(path) + ": unknown key \"" + key + "\"");
            continue;
        }
        try {
            member->set(*obj, value);
        } catch (const FieldError& e) {
            errors.push_back(where(path) + ": " + key + ": " + e.what());
        }
    }
    if (auto it = doc.find("components"); it != doc.end()) {
        if (!it->is_array()) {
            errors.push_back(where(path) + ": components: expected an array");
        } else {
            for (auto& cdoc : *it) {
                // The order of the tests matters: `[]` on a const Json requires the key to exist.
                if (!cdoc.is_object() || !cdoc.contains("type") || !cdoc["type"].is_string()) {
                    errors.push_back(where(path) + ": a component has no \"type\"");
                    continue;
                }
                const std::string type = cdoc["type"].get<std::string>();
                const TypeInfo* info = types().find(type);
                if (!info) {
                    errors.push_back(where(path) + ": unknown component type \"" + type + "\"");
                    continue;
                }
                auto comp = info->create();
                Component& c = obj->addComponent(std::move(comp), *info);
                // The queue keeps the address of the component's JSON, so the document must stay
                // alive and unchanged until setFields has run.
                pending_.push_back({&c, &cdoc, path});
            }
        }
    }
    if (auto it = doc.find("children"); it != doc.end()) {
        if (!it->is_array()) {
            errors.push_back(where(path) + ": children: expected an array");
        } else {
            for (auto& ch : *it)
                if (auto child = makeObject(ch, path, errors)) obj->adoptChild(std::move(child));
        }
    }
    return obj;
}

// Second pass: a key that fails is reported and the component's other keys are still set.
void SceneBuilder::setFields(std::vector<std::string>& errors) {
    for (auto& p : pending_) {
        const TypeInfo& info = p.component->type();
        // nlohmann::json keeps its keys sorted, so setters run in alphabetical order, not in the
        // order written in the file.
        for (auto& [key, value] : p.doc->items()) {
            if (key == "type") continue;
            // Looked up before the type's own fields, so a reflected field with the same name as
            // one of these members is never reached from here.
            if (const ComponentMember* member = componentMember(key)) {
                try {
                    member->set(*p.component, value);
                } catch (const FieldError& e) {
                    errors.push_back(where(p.objectPath) + ": " + info.name + "." + key + ": " +
                                     e.what());
                }
                continue;
            }
            const FieldInfo* f = info.field(key);
            if (!f) {
                errors.push_back(where(p.objectPath) + ": " + info.name + " has no field \"" + key +
                                 "\"");
                continue;
            }
            try {
                f->set(*p.component, value, *this);
            } catch (const FieldError& e) {
                errors.push_back(where(p.objectPath) + ": " + info.name + "." + key + ": " +
                                 e.what());
            } catch (const std::exception& e) {
                errors.push_back(where(p.objectPath) + ": " + info.name + "." + key + ": " +
                                 e.what());
            }
        }
        // Must follow the loads: loading an array replaces its elements, and labels are written to
        // the elements present at this moment.
        info.labelRefs(*p.component);
    }
    pending_.clear();
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::build(const Json& objects,
                                                             std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!objects.is_array()) {
        errors.push_back(file_ + ": \"objects\" must be an array");
        return roots;
    }
    for (auto& o : objects)
        if (auto obj = makeObject(o, "", errors)) roots.push_back(std::move(obj));
    // The list is complete by now, so a field of "/A" may name "/B" even when B comes after A. It
    // is a local, hence the reset to null before returning.
    roots_ = &roots;
    setFields(errors);
    roots_ = nullptr;
    return roots;
}

// The object is the lone root, so references inside it start with its own name, such as
// "/Crate/Lid" for a child Lid of Crate. Returns null if the entry was refused.
std::unique_ptr<GameObject> SceneBuilder::buildOne(const Json& object,
                                                   std::vector<std::string>& errors) {
    std::vector<std::unique_ptr<GameObject>> roots;
    if (auto obj = makeObject(object, "", errors)) roots.push_back(std::move(obj));
    roots_ = &roots;
    setFields(errors);
    roots_ = nullptr;
    if (roots.empty()) return nullptr;
    return std::move(roots.front());
}

}  // namespace ct
